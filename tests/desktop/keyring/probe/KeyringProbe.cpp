// A second process for the keyring tests: loads the keys through its own store and prints the
// stored text of what it read (test keys only), or exits with 2 when the keyring is unreadable.
#include "app/services/keys/KeychainStore.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/secret/SecretServiceKeychain.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    // The key store answers through the event loop.
    QCoreApplication application(argc, argv);
    ww::KeychainStore store(std::make_shared<ww::SecretServiceKeychain>());
    try {
        const ww::APIKeys keys = ww::runToCompletion(store.loadKeys(), std::chrono::minutes(2));
        std::puts(ww::KeychainStore::encode(keys).toUtf8().constData());
        return 0;
    } catch (const std::exception &error) {
        std::fputs(error.what(), stderr);
        return 2;
    }
}
