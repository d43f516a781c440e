// The key store over the desktop's real keyring daemon (gnome-keyring on this test desktop's own
// session bus): the item as other tools see it, a second process reading it, and every way the
// keyring can be out of reach giving "unreadable" and a failed save.
#include "app/services/keys/KeychainStore.h"
#include "app/ports/KeychainError.h"
#include "app/ports/KeysDecodingError.h"
#include "core/async/RunToCompletion.h"
#include "core/async/Spawn.h"
#include "platform/linux/secret/SecretServiceKeychain.h"
#include "tests/desktop/keyring/KeyringDaemon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator, which stands in for malloc's (its header is not installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace ww;
using namespace ww::test;

namespace {

struct Output {
    int exitCode = -1;
    QString text;
};

Output run(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(20'000)) << program.toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// What another tool sees of our items.
QString itemsAsSecretToolSeesThem()
{
    return run(QStringLiteral("secret-tool"),
               {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("service"), KeychainStore::standardService})
        .text;
}

APIKeys sampleKeys()
{
    return {{Provider::openai, QStringLiteral("sk-proj/abc\"def\\ü")},
            {Provider::anthropic, QStringLiteral("sk-ant-1")},
            {Provider::mistral, QString()},
            {Provider::openrouter, QStringLiteral("  or-2  ")}};
}

void expectUnreachable(KeychainStore &store)
{
    EXPECT_THROW(runToCompletion(store.loadKeys()), KeychainError);
    EXPECT_EQ(runToCompletion(store.apiKey(Provider::openai)), APIKeyLookup::unreadable());
    EXPECT_THROW(runToCompletion(store.saveKeys(sampleKeys())), KeychainError);
}

// While a read waits on the keyring, the event loop goes on: a timer started now fires, and the
// read is still waiting afterwards. Then the read is cancelled and ends at once as unreadable.
void expectWaitingReadLeavesTheEventLoopFree(KeychainStore &store, const std::function<bool()> &waitingOn = {})
{
    CancellationSource cancel;
    const TaskHandle<APIKeyLookup> lookup =
        spawn([&store, token = cancel.token()] { return store.apiKey(Provider::openai, token); });
    bool timerFired = false;
    QTimer::singleShot(std::chrono::milliseconds(500), [&timerFired] { timerFired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerFired; }, 5'000));
    QTest::qWait(1'000);
    EXPECT_FALSE(lookup.isFinished()) << "the keyring answered: the test did not make it wait";
    if (waitingOn) {
        EXPECT_TRUE(QTest::qWaitFor(waitingOn, 20'000));
    }

    QElapsedTimer sinceCancel;
    sinceCancel.start();
    cancel.cancel();
    EXPECT_EQ(runToCompletion(lookup.result(), std::chrono::seconds(5)), APIKeyLookup::unreadable());
    EXPECT_LT(sinceCancel.elapsed(), 2'000);
}

// The bytes the process's heap holds in use, all threads together.
std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

class SecretServiceKeychainTest : public ::testing::Test {
protected:
    std::shared_ptr<SecretServiceKeychain> keychain = std::make_shared<SecretServiceKeychain>();
    KeychainStore store{keychain};
};

TEST_F(SecretServiceKeychainTest, SavesLoadsReplacesAndDeletesOneItem)
{
    const APIKeys empty{{Provider::openai, {}}, {Provider::anthropic, {}}, {Provider::mistral, {}}, {Provider::openrouter, {}}};
    EXPECT_EQ(runToCompletion(store.loadKeys()), empty);
    EXPECT_EQ(runToCompletion(store.apiKey(Provider::openai)), APIKeyLookup::missing());

    runToCompletion(store.saveKeys(sampleKeys()));
    EXPECT_EQ(runToCompletion(store.loadKeys()), sampleKeys());
    EXPECT_EQ(runToCompletion(store.apiKey(Provider::openrouter)), APIKeyLookup::found(QStringLiteral("  or-2  ")));
    EXPECT_EQ(runToCompletion(store.apiKey(Provider::mistral)), APIKeyLookup::missing());

    // Another store instance over the same item sees the replacement at once: nothing is cached.
    KeychainStore other(std::make_shared<SecretServiceKeychain>());
    APIKeys replaced = sampleKeys();
    replaced[Provider::openai] = QStringLiteral("sk-new");
    runToCompletion(other.saveKeys(replaced));
    EXPECT_EQ(runToCompletion(store.apiKey(Provider::openai)), APIKeyLookup::found(QStringLiteral("sk-new")));

    // One item, with exactly our label, attributes and text.
    const QString seen = itemsAsSecretToolSeesThem();
    EXPECT_EQ(seen.count(QStringLiteral("label = ")), 1) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("label = Wordwarden API keys\n")));
    EXPECT_TRUE(seen.contains(QStringLiteral("secret = ") + KeychainStore::encode(replaced) + "\n")) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("attribute.service = org.wordwarden.Wordwarden\n")));
    EXPECT_TRUE(seen.contains(QStringLiteral("attribute.account = exmxcryigb_rdp-ymvm-p8\n")));
    EXPECT_EQ(seen.count(QStringLiteral("attribute.")), 2) << seen.toStdString();

    runToCompletion(store.deleteKeys());
    EXPECT_EQ(runToCompletion(store.loadKeys()), empty);
    EXPECT_FALSE(itemsAsSecretToolSeesThem().contains(QStringLiteral("label = ")));
    runToCompletion(store.deleteKeys()); // nothing stored: no error
}

TEST_F(SecretServiceKeychainTest, SecondProcessReadsWhatTheFirstSaved)
{
    runToCompletion(store.saveKeys(sampleKeys()));
    const Output probe = run(QStringLiteral(WORDWARDEN_KEYRING_PROBE), {});
    EXPECT_EQ(probe.exitCode, 0) << probe.text.toStdString();
    EXPECT_EQ(probe.text.trimmed(), KeychainStore::encode(sampleKeys()));
}

// Reads the key `times` times in a row, in one run of the event loop; how many reads found it.
QCoro::Task<int> readKeys(KeychainStore &store, int times)
{
    int found = 0;
    for (int i = 0; i < times; ++i) {
        const APIKeyLookup lookup = co_await store.apiKey(Provider::anthropic);
        found += lookup == APIKeyLookup::found(QStringLiteral("sk-ant-1"));
    }
    co_return found;
}

// A resident program reads its key for every correction: the reads leave nothing behind. A read
// that kept the daemon's answer would hold about 0.7 kB each.
TEST_F(SecretServiceKeychainTest, ManyReadsKeepTheHeapFlat)
{
    runToCompletion(store.saveKeys(sampleKeys()));
    ASSERT_EQ(runToCompletion(readKeys(store, 50)), 50); // the bus, the session and the first reads' caches
    constexpr int reads = 500;
    const std::size_t before = heapInUse();
    ASSERT_EQ(runToCompletion(readKeys(store, reads), std::chrono::minutes(2)), reads);
    const std::size_t after = heapInUse();
    const std::size_t grown = after > before ? after - before : 0;
    EXPECT_LT(grown, std::size_t{reads} * 64) << grown << " bytes more in use after " << reads << " reads";
}

TEST_F(SecretServiceKeychainTest, ItemWrittenByAnotherToolIsReadAsItsTextSays)
{
    auto storeWithTool = [](const QByteArray &secret) {
        const Output stored = run(QStringLiteral("secret-tool"),
                                  {QStringLiteral("store"), QStringLiteral("--label=other"), QStringLiteral("service"),
                                   KeychainStore::standardService, QStringLiteral("account"), KeychainStore::standardAccount},
                                  secret);
        ASSERT_EQ(stored.exitCode, 0) << stored.text.toStdString();
    };
    storeWithTool(R"({"openai":"sk-tool","apple":"x"})");
    EXPECT_EQ(runToCompletion(store.apiKey(Provider::openai)), APIKeyLookup::found(QStringLiteral("sk-tool")));

    storeWithTool("not json at all");
    EXPECT_EQ(runToCompletion(store.apiKey(Provider::openai)), APIKeyLookup::unreadable());

    // Not UTF-8: damaged, not absent, so no window shows it as "no key" and no save overwrites it. The
    // bytes are JSON but for one inside the key: read as text anyway, the key would come out mangled.
    storeWithTool("{\"openai\":\"sk-t\xffool\"}");
    EXPECT_EQ(runToCompletion(store.apiKey(Provider::openai)), APIKeyLookup::unreadable());
    EXPECT_THROW(runToCompletion(store.loadKeys()), KeysDecodingError);
}

TEST_F(SecretServiceKeychainTest, StoppedDaemonIsUnreadableAndFailsTheSave)
{
    runToCompletion(store.saveKeys(sampleKeys()));
    stopKeyringDaemon();
    expectUnreachable(store);
    const Output probe = run(QStringLiteral(WORDWARDEN_KEYRING_PROBE), {});
    EXPECT_EQ(probe.exitCode, 2) << probe.text.toStdString();
    EXPECT_FALSE(probe.text.contains(QStringLiteral("sk-"))) << probe.text.toStdString();

    // Once a daemon runs again, the same store reaches it afresh.
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                  + "/dbus-1/services/org.freedesktop.secrets.service");
    QProcess daemon;
    daemon.start(QStringLiteral("gnome-keyring-daemon"),
                 {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    daemon.write("ci");
    daemon.closeWriteChannel();
    ASSERT_TRUE(QTest::qWaitFor(secretsOnBus, 10'000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return runToCompletion(store.apiKey(Provider::anthropic)) == APIKeyLookup::found("sk-ant-1"); }, 10'000));
    daemon.terminate();
    EXPECT_TRUE(daemon.waitForFinished(10'000));
}

TEST_F(SecretServiceKeychainTest, LockedKeyringTheUserDoesNotUnlockIsUnreadableAndFailsTheSave)
{
    runToCompletion(store.saveKeys(sampleKeys()));
    // The unlock prompt cannot be shown here, which the daemon takes as the user dismissing it.
    overrideBusService(QStringLiteral("org.gnome.keyring.SystemPrompter"), QStringLiteral("/bin/false"));
    lockDefaultCollection();
    expectUnreachable(store);
}

// The desktop's own unlock prompt, left open: the read waits for it without holding the event loop.
TEST_F(SecretServiceKeychainTest, UnansweredUnlockPromptNeverBlocksTheEventLoop)
{
    runToCompletion(store.saveKeys(sampleKeys()));
    lockDefaultCollection();
    expectWaitingReadLeavesTheEventLoopFree(store, [] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.gnome.keyring.SystemPrompter"));
    });
}

// A keyring service that is started on demand and never answers (as a daemon that hangs).
TEST_F(SecretServiceKeychainTest, KeyringServiceThatNeverAnswersNeverBlocksTheEventLoop)
{
    runToCompletion(store.saveKeys(sampleKeys()));
    stopKeyringDaemon();
    const UnansweringBusService hanging(kSecrets);
    expectWaitingReadLeavesTheEventLoopFree(store);
}

} // namespace
