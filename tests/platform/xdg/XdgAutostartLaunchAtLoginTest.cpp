// Launch at login as an XDG autostart entry, in a temporary config home.
#include "platform/linux/xdg/XdgAutostartLaunchAtLogin.h"
#include "tests/support/fixtures/Fifo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ww;

namespace {

class XdgAutostartLaunchAtLoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", previous); }

    QString entry() const { return home.path() + QStringLiteral("/config/autostart/org.wordwarden.Wordwarden.desktop"); }
    void writeEntry(const QByteArray &text) const
    {
        ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/config/autostart")));
        QFile file(entry());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir home;
    QByteArray previous;
    XdgAutostartLaunchAtLogin launch;
};

TEST_F(XdgAutostartLaunchAtLoginTest, RegisterWritesTheEntryAndUnregisterRemovesIt)
{
    EXPECT_EQ(XdgAutostartLaunchAtLogin::entryPath(), entry());
    EXPECT_FALSE(launch.isEnabled());
    launch.registerItem(); // creates the folders
    EXPECT_TRUE(launch.isEnabled());
    QFile file(entry());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nExec=" + XdgAutostartLaunchAtLogin::quotedExec(QCoreApplication::applicationFilePath()).toUtf8() + '\n'));
    EXPECT_EQ(QDir(home.path() + QStringLiteral("/config/autostart")).entryList(QDir::Files | QDir::Hidden).size(), 1);

    launch.unregisterItem();
    EXPECT_FALSE(launch.isEnabled());
    EXPECT_FALSE(QFile::exists(entry()));
    launch.unregisterItem(); // no entry is no failure
}

TEST_F(XdgAutostartLaunchAtLoginTest, HiddenEntryReadsAsOff)
{
    const struct {
        const char *text;
        bool enabled;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=x\n", true},
        {"[Desktop Entry]\nExec=x\nHidden=true\n", false},
        {"[Desktop Entry]\nHidden = true\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
        {"[Desktop Entry]\nHidden=True\n", true}, // values are case-sensitive
        {"[Desktop Entry]\n# Hidden=true\n", true},
        {"[Desktop Action x]\nHidden=true\n[Desktop Entry]\nExec=x\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        writeEntry(c.text);
        EXPECT_EQ(launch.isEnabled(), c.enabled);
    }
    // Registering again replaces an entry the desktop switched off.
    writeEntry("[Desktop Entry]\nHidden=true\n");
    launch.registerItem();
    EXPECT_TRUE(launch.isEnabled());
}

TEST_F(XdgAutostartLaunchAtLoginTest, AnEntryThatIsNoRegularFileReadsAsOffAtOnce)
{
    // The General tab reads the entry at every refresh: a FIFO there once froze the window.
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/config/autostart")));
    ww::testing::makeFifo(entry());
    bool enabled = true;
    EXPECT_TRUE(ww::testing::endsWithin(ww::testing::atOnce, entry(), [&] { enabled = launch.isEnabled(); }));
    EXPECT_FALSE(enabled);
    launch.registerItem(); // the entry takes the FIFO's place
    EXPECT_FALSE(ww::testing::isFifo(entry()));
    EXPECT_TRUE(launch.isEnabled());

    launch.unregisterItem();
    ASSERT_TRUE(QDir().mkpath(entry()));
    EXPECT_FALSE(launch.isEnabled()) << "a folder";
}

// A failure is thrown and leaves no half-written entry (root ignores permissions, so the folder is a file).
TEST_F(XdgAutostartLaunchAtLoginTest, UnwritableFolderFails)
{
    QFile blocker(home.path() + QStringLiteral("/config/autostart"));
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/config")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(launch.registerItem(), LaunchAtLoginError);
    EXPECT_FALSE(launch.isEnabled());

    QFile::remove(blocker.fileName());
    ASSERT_TRUE(QDir().mkpath(entry())); // an entry that is a folder cannot be removed as a file
    EXPECT_THROW(launch.unregisterItem(), LaunchAtLoginError);
}

TEST(XdgAutostartLaunchAtLoginQuoting, ExecIsQuotedForTheDesktopEntryFormat)
{
    EXPECT_EQ(XdgAutostartLaunchAtLogin::quotedExec(QStringLiteral("/usr/bin/wordwarden")), QStringLiteral("\"/usr/bin/wordwarden\""));
    EXPECT_EQ(XdgAutostartLaunchAtLogin::quotedExec(QStringLiteral("/opt/my apps/100%/$x\"`\\")),
              QStringLiteral("\"/opt/my apps/100%%/\\\\$x\\\\\"\\\\`\\\\\\\\\""));
}

} // namespace
