// The global shortcut of a Wayland session through the GlobalShortcuts portal, over the test
// desktop's session bus against a stand-in portal service (stand-in-portal): bound with the stored
// shortcut as the preferred trigger, its activations heard as key-downs, the portal's own trigger
// text and its changes, a closed session, a refusal or a failed bind, the portal's dialog, and no
// portal at all.
#include "platform/linux/portal/DBusGlobalShortcutsPortal.h"
#include "platform/linux/shortcut/WaylandGlobalShortcuts.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ww;
using testing::Contains;
using testing::ElementsAre;
using State = PortalShortcutSession::State;

namespace {

const QString portalName = QStringLiteral("org.freedesktop.portal.Desktop");

class PortalDesktopTest : public testing::Test {
protected:
    ~PortalDesktopTest() override
    {
        shortcuts.reset();
        if (standIn.state() != QProcess::NotRunning) {
            standIn.terminate();
            standIn.waitForFinished(5000);
        }
    }

    void startPortal(const QStringList &arguments = {})
    {
        standIn.setProcessChannelMode(QProcess::ForwardedChannels);
        standIn.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(WORDWARDEN_STAND_IN_PORTAL)} + arguments);
        ASSERT_TRUE(QTest::qWaitFor([] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(portalName).value(); },
                                    30000))
            << "the stand-in portal did not come up";
    }

    void stopPortal()
    {
        shortcuts.reset();
        standIn.terminate();
        standIn.waitForFinished(5000);
        ASSERT_TRUE(QTest::qWaitFor([] { return !QDBusConnection::sessionBus().interface()->isServiceRegistered(portalName).value(); }, 10000));
    }

    // Plain calls: a QDBusInterface would introspect the stand-in, and Qt keeps what it builds from that.
    static QDBusMessage steering(const QString &method, const QVariantList &arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(portalName, QStringLiteral("/org/freedesktop/portal/desktop"),
                                                           QStringLiteral("org.wordwarden.Test.StandInPortal"), method);
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call);
    }
    QStringList portalCalls() { return steering(QStringLiteral("Calls")).arguments().value(0).toStringList(); }
    void steer(const QString &method, const QVariantList &arguments = {})
    {
        ASSERT_EQ(steering(method, arguments).type(), QDBusMessage::ReplyMessage) << method.toStdString();
    }

    // The package, listening for correctSelection.
    void listen()
    {
        // A portal that never answers is given up on in seconds here, not minutes.
        shortcuts = std::make_unique<WaylandGlobalShortcuts>(
            settings, std::make_unique<DBusGlobalShortcutsPortal>(QDBusConnection::sessionBus(), std::chrono::seconds(5)));
        listening = shortcuts->onKeyDown(correctSelectionShortcut(), [this] { ++presses; });
    }
    PortalShortcutSession &session() { return *shortcuts->portalSession(correctSelectionShortcut()); }
    bool reaches(State state)
    {
        return QTest::qWaitFor([this, state] { return session().state() == state; }, 30000);
    }

    QProcess standIn;
    QTemporaryDir folder;
    QSettings settings{folder.filePath("settings.ini"), QSettings::IniFormat};
    std::unique_ptr<WaylandGlobalShortcuts> shortcuts;
    std::unique_ptr<GlobalShortcuts::Subscription> listening;
    int presses = 0;
};

TEST_F(PortalDesktopTest, TheBoundShortcutsActivationsAreItsKeyDowns)
{
    startPortal();
    listen();
    ASSERT_TRUE(reaches(State::bound));
    EXPECT_THAT(portalCalls(), ElementsAre("CreateSession", "BindShortcuts correctSelection|Correct the selected text|CTRL+SHIFT+bracketright"));
    EXPECT_EQ(session().triggerDescription(), "Ctrl+Shift+]");
    EXPECT_TRUE(shortcuts->isRegistered(correctSelectionShortcut()));

    steer(QStringLiteral("Activate"), {QStringLiteral("correctSelection")});
    EXPECT_TRUE(QTest::qWaitFor([this] { return presses == 1; }, 10000));
    steer(QStringLiteral("Activate"), {QStringLiteral("somethingElse")});

    steer(QStringLiteral("ChangeTrigger"), {QStringLiteral("Alt+F8")});
    EXPECT_TRUE(QTest::qWaitFor([this] { return session().triggerDescription() == "Alt+F8"; }, 10000));
    EXPECT_EQ(presses, 1) << "another id is no press";

    steer(QStringLiteral("CloseSessions"));
    ASSERT_TRUE(reaches(State::closed));
    EXPECT_TRUE(shortcuts->registerShortcut(correctSelectionShortcut())) << "the monitor's retry binds in a new session";
    ASSERT_TRUE(reaches(State::bound));
    EXPECT_EQ(portalCalls().count(QStringLiteral("CreateSession")), 2);
}

// The user's refusal, a failed Response, an error reply and a request never answered all end the same way.
TEST_F(PortalDesktopTest, AnyFailedBindEndsAsARefusal)
{
    for (const char *answer : {"refused", "failed", "error", "silent"}) {
        startPortal({QStringLiteral("--bind"), QString::fromLatin1(answer)});
        listen();
        ASSERT_TRUE(reaches(State::refused)) << answer;
        EXPECT_THAT(portalCalls(), Contains("close")) << answer << ": the session without a shortcut is closed";
        if (std::string_view(answer) == "silent") {
            EXPECT_THAT(portalCalls(), Contains("request close")) << "the unanswered request is withdrawn";
        }
        EXPECT_TRUE(session().triggerDescription().isEmpty()) << answer;
        const int binds = portalCalls().filter(QStringLiteral("BindShortcuts")).size();
        shortcuts->registerShortcut(correctSelectionShortcut());
        EXPECT_EQ(portalCalls().filter(QStringLiteral("BindShortcuts")).size(), binds) << answer << ": a retry does not ask again";
        stopPortal();
    }
}

TEST_F(PortalDesktopTest, ChangingTheTriggerOpensThePortalsDialogOrBindsAnew)
{
    struct Case {
        const char *version;
        const char *expectedCall;
        int expectedCount; // after the change
    };
    for (const Case &c : {Case{"2", "ConfigureShortcuts", 1}, Case{"1", "CreateSession", 2}}) {
        startPortal({QStringLiteral("--version"), QString::fromLatin1(c.version)});
        listen();
        ASSERT_TRUE(reaches(State::bound)) << "version " << c.version;
        shortcuts->changeThroughPortal(correctSelectionShortcut());
        EXPECT_TRUE(QTest::qWaitFor([&] { return portalCalls().count(QString::fromLatin1(c.expectedCall)) == c.expectedCount; }, 10000))
            << "version " << c.version << ": " << portalCalls().join(", ").toStdString();
        EXPECT_TRUE(reaches(State::bound));
        stopPortal();
    }
}

TEST_F(PortalDesktopTest, WithoutAPortalTheGrabAloneCounts)
{
    listen();
    ASSERT_TRUE(reaches(State::unavailable));
    EXPECT_TRUE(shortcuts->isRegistered(correctSelectionShortcut())) << "the X11 grab of this desktop";
}

} // namespace
