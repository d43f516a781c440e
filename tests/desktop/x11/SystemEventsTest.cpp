// The moments after which the shortcut is checked: logind's wake signal (here on the private
// session bus, with this process owning logind's name) and a closed menu.
#include "X11TestSupport.h"

#include "platform/linux/x11/QtAndLogindSystemEvents.h"

#include <QDBusMessage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace ww::test {
namespace {

void sendPrepareForSleep(bool sleeping)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                     QStringLiteral("org.freedesktop.login1.Manager"),
                                                     QStringLiteral("PrepareForSleep"));
    signal << sleeping;
    ASSERT_TRUE(QDBusConnection::sessionBus().send(signal));
}

// A reply from the bus comes after every message the bus sent us before it.
void handleBusMessagesSoFar()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetId")));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    QCoreApplication::processEvents();
}

TEST(SystemEventsTest, WakeIsLogindsPrepareForSleepFalse)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.login1")));
    QtAndLogindSystemEvents events(bus);
    ASSERT_TRUE(events.followsWake());
    QSignalSpy woke(&events, &SystemEvents::woke);

    // Only logind's own signal counts, not the same signal from anyone else on the bus.
    runTool(QStringLiteral("gdbus"), {QStringLiteral("emit"), QStringLiteral("--session"), QStringLiteral("--object-path"),
                                      QStringLiteral("/org/freedesktop/login1"), QStringLiteral("--signal"),
                                      QStringLiteral("org.freedesktop.login1.Manager.PrepareForSleep"), QStringLiteral("false")});
    sendPrepareForSleep(true);
    handleBusMessagesSoFar();
    EXPECT_EQ(woke.count(), 0) << "going to sleep and others' signals are not a wake";

    sendPrepareForSleep(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return woke.count() > 0; }, 5000));
    handleBusMessagesSoFar();
    EXPECT_EQ(woke.count(), 1);
}

// The tray's menu under StatusNotifierItem is drawn by the desktop: its QMenu is never shown and
// only says it is about to hide. Menus made before and after the events object count alike.
TEST(SystemEventsTest, ClosingAMenuIsOneEventWhoeverDrawsIt)
{
    struct Case {
        const char *name;
        bool madeBefore;
        bool drawnByTheDesktop;
    };
    for (const Case &c : {Case{"a Qt menu made before", true, false}, Case{"a Qt menu made after", false, false},
                          Case{"a desktop-drawn menu made before", true, true},
                          Case{"a desktop-drawn menu made after", false, true}}) {
        SCOPED_TRACE(c.name);
        std::optional<QMenu> early;
        if (c.madeBefore) {
            early.emplace();
            early->addAction(QStringLiteral("Item"));
        }
        QtAndLogindSystemEvents events(QDBusConnection(QStringLiteral("none")));
        QSignalSpy closed(&events, &SystemEvents::menuClosed);
        std::optional<QMenu> late;
        if (!c.madeBefore) {
            late.emplace();
            late->addAction(QStringLiteral("Item"));
        }
        QMenu &menu = early ? *early : *late;

        if (c.drawnByTheDesktop) {
            emit menu.aboutToShow();
            EXPECT_EQ(closed.count(), 0);
            emit menu.aboutToHide();
        } else {
            menu.popup(QPoint(20, 20));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, 5000));
            EXPECT_EQ(closed.count(), 0);
            menu.hide();
        }
        EXPECT_EQ(closed.count(), 1);
    }
}

} // namespace
} // namespace ww::test
