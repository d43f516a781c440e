// The moments after which the shortcut is checked: logind's wake signal (here on the private
// session bus, with this process owning logind's name) and a closed menu.
#include "X11TestSupport.h"

#include "platform/linux/x11/DesktopSystemEvents.h"

#include <QDBusMessage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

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
    DesktopSystemEvents events(bus);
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

TEST(SystemEventsTest, ClosingAMenuIsAnEvent)
{
    DesktopSystemEvents events(QDBusConnection(QStringLiteral("none")));
    QSignalSpy closed(&events, &SystemEvents::menuClosed);
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    menu.popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, 5000));
    EXPECT_EQ(closed.count(), 0);
    menu.hide();
    EXPECT_EQ(closed.count(), 1);
}

} // namespace
} // namespace ww::test
