// A second process for the keyring tests: loads the keys through its own store and prints the
// stored text of what it read (test keys only), or exits with 2 when the keyring is unreadable.
#include "app/flow/keys/KeychainStore.h"
#include "platform/linux/secret/SystemKeychain.h"

#include <cstdio>
#include <exception>

int main()
{
    ww::KeychainStore store(std::make_shared<ww::SystemKeychain>());
    try {
        std::puts(ww::KeychainStore::encode(store.loadKeys()).toUtf8().constData());
        return 0;
    } catch (const std::exception &error) {
        std::fputs(error.what(), stderr);
        return 2;
    }
}
