// The key store over the desktop's real keyring daemon (gnome-keyring on this test desktop's own
// session bus): the item as other tools see it, a second process reading it, and every way the
// keyring can be out of reach giving "unreadable" and a failed save.
#include "app/flow/keys/KeychainError.h"
#include "app/flow/keys/KeychainStore.h"
#include "platform/linux/secret/SystemKeychain.h"
#include "tests/desktop/keyring/KeyringDaemon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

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
    EXPECT_THROW(store.loadKeys(), KeychainError);
    EXPECT_EQ(store.apiKey(Provider::openai), APIKeyLookup::unreadable());
    EXPECT_THROW(store.saveKeys(sampleKeys()), KeychainError);
}

class SystemKeychainTest : public ::testing::Test {
protected:
    std::shared_ptr<SystemKeychain> keychain = std::make_shared<SystemKeychain>();
    KeychainStore store{keychain};
};

TEST_F(SystemKeychainTest, SavesLoadsReplacesAndDeletesOneItem)
{
    const APIKeys empty{{Provider::openai, {}}, {Provider::anthropic, {}}, {Provider::mistral, {}}, {Provider::openrouter, {}}};
    EXPECT_EQ(store.loadKeys(), empty);
    EXPECT_EQ(store.apiKey(Provider::openai), APIKeyLookup::missing());

    store.saveKeys(sampleKeys());
    EXPECT_EQ(store.loadKeys(), sampleKeys());
    EXPECT_EQ(store.apiKey(Provider::openrouter), APIKeyLookup::found(QStringLiteral("  or-2  ")));
    EXPECT_EQ(store.apiKey(Provider::mistral), APIKeyLookup::missing());

    // Another store instance over the same item sees the replacement at once: nothing is cached.
    KeychainStore other(std::make_shared<SystemKeychain>());
    APIKeys replaced = sampleKeys();
    replaced[Provider::openai] = QStringLiteral("sk-new");
    other.saveKeys(replaced);
    EXPECT_EQ(store.apiKey(Provider::openai), APIKeyLookup::found(QStringLiteral("sk-new")));

    // One item, with exactly our label, attributes and text.
    const QString seen = itemsAsSecretToolSeesThem();
    EXPECT_EQ(seen.count(QStringLiteral("label = ")), 1) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("label = Wordwarden API keys\n")));
    EXPECT_TRUE(seen.contains(QStringLiteral("secret = ") + KeychainStore::encode(replaced) + "\n")) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("attribute.service = org.wordwarden.Wordwarden\n")));
    EXPECT_TRUE(seen.contains(QStringLiteral("attribute.account = exmxcryigb_rdp-ymvm-p8\n")));
    EXPECT_EQ(seen.count(QStringLiteral("attribute.")), 2) << seen.toStdString();

    store.deleteKeys();
    EXPECT_EQ(store.loadKeys(), empty);
    EXPECT_FALSE(itemsAsSecretToolSeesThem().contains(QStringLiteral("label = ")));
    store.deleteKeys(); // nothing stored: no error
}

TEST_F(SystemKeychainTest, SecondProcessReadsWhatTheFirstSaved)
{
    store.saveKeys(sampleKeys());
    const Output probe = run(QStringLiteral(WORDWARDEN_KEYRING_PROBE), {});
    EXPECT_EQ(probe.exitCode, 0) << probe.text.toStdString();
    EXPECT_EQ(probe.text.trimmed(), KeychainStore::encode(sampleKeys()));
}

TEST_F(SystemKeychainTest, ItemWrittenByAnotherToolIsReadAsItsTextSays)
{
    auto storeWithTool = [](const QByteArray &secret) {
        const Output stored = run(QStringLiteral("secret-tool"),
                                  {QStringLiteral("store"), QStringLiteral("--label=other"), QStringLiteral("service"),
                                   KeychainStore::standardService, QStringLiteral("account"), KeychainStore::standardAccount},
                                  secret);
        ASSERT_EQ(stored.exitCode, 0) << stored.text.toStdString();
    };
    storeWithTool(R"({"openai":"sk-tool","apple":"x"})");
    EXPECT_EQ(store.apiKey(Provider::openai), APIKeyLookup::found(QStringLiteral("sk-tool")));

    storeWithTool("not json at all");
    EXPECT_EQ(store.apiKey(Provider::openai), APIKeyLookup::unreadable());

    storeWithTool("\xff\xfe{}");
    EXPECT_EQ(store.apiKey(Provider::openai), APIKeyLookup::missing()); // not UTF-8: as if nothing were stored
}

TEST_F(SystemKeychainTest, StoppedDaemonIsUnreadableAndFailsTheSave)
{
    store.saveKeys(sampleKeys());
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
    EXPECT_TRUE(QTest::qWaitFor([this] { return store.apiKey(Provider::anthropic) == APIKeyLookup::found("sk-ant-1"); }, 10'000));
    daemon.terminate();
    EXPECT_TRUE(daemon.waitForFinished(10'000));
}

TEST_F(SystemKeychainTest, LockedKeyringTheUserDoesNotUnlockIsUnreadableAndFailsTheSave)
{
    store.saveKeys(sampleKeys());
    // The unlock prompt cannot be shown here, which the daemon takes as the user dismissing it.
    overrideBusService(QStringLiteral("org.gnome.keyring.SystemPrompter"), QStringLiteral("/bin/false"));
    const QDBusMessage locked =
        call(kSecrets, QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
             QStringLiteral("Lock"),
             {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath("/org/freedesktop/secrets/aliases/default")})});
    ASSERT_NE(locked.type(), QDBusMessage::ErrorMessage) << locked.errorMessage().toStdString();
    expectUnreachable(store);
}

} // namespace
