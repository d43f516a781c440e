// The frontmost application on a real X server: read from _NET_ACTIVE_WINDOW, remembered when it
// is another application, and brought back when this one is in front.
#include "X11TestSupport.h"

#include "app/hotkey/target/SourceAppResolver.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/X11ActivationTracker.h"
#include "platform/linux/x11/X11AppActivator.h"
#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11FrontmostProvider.h"

#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

// Puts real windows in front, from a GTK program, a bare X client and this process, and compares
// what the provider, tracker, activator and resolver make of them. The provider is asked for the
// state of the moment, while the tracker learns of activations from server events, so a test
// handles the pending events before it asks the tracker. The process id below tells the tracker
// and the resolver which activations are this program's own.
const qint32 ownPid = static_cast<qint32>(QCoreApplication::applicationPid());

TEST(FrontmostAppTest, NamesTheActiveApplicationByItsIdAndPid)
{
    GtkEntryTarget target(QStringLiteral("text"));
    const std::optional<TargetApp> app = X11FrontmostProvider().frontmostApp();
    ASSERT_TRUE(app.has_value());
    EXPECT_EQ(app->pid, target.pid());
    EXPECT_EQ(app->appId, "org.wordwarden.GtkTarget") << "the GTK application id comes first";

    const std::optional<x11::WindowOwner> window = x11::frontmostWindow();
    ASSERT_TRUE(window.has_value());
    // The class is there too, so the id above was chosen over it and was not just the only name to
    // be had.
    EXPECT_FALSE(window->wmClass.isEmpty());
}

TEST(FrontmostAppTest, WindowWithoutProcessIdGivesNoApplication)
{
    OtherClient other;
    const std::uint32_t window = other.showWindowWithoutPid();
    X11ActivationTracker tracker(ownPid);
    // The request is sent again on each poll until the window is in front, since a window manager
    // may pass over one that comes before it manages the window.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<x11::WindowOwner> front = x11::frontmostWindow();
            if (front && front->window == window)
                return true;
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = x11::atom("_NET_ACTIVE_WINDOW");
            // In the EWMH message this is the source indication: 2 stands for a pager or another
            // direct user action, which window managers grant more readily than an application's
            // own request.
            message.data.data32[0] = 2;
            xcb_send_event(x11::connection(), 0, x11::rootWindow(),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&message));
            xcb_flush(x11::connection());
            return false;
        },
        5000));
    const std::optional<x11::WindowOwner> front = x11::frontmostWindow();
    EXPECT_FALSE(front->pid.has_value());
    EXPECT_EQ(front->wmClass, "Anonymous");
    EXPECT_EQ(X11FrontmostProvider().frontmostApp(), std::nullopt);
    // Without this the tracker might not have seen the activation yet, and the empty answer below
    // would prove nothing.
    handleServerEventsSoFar();
    EXPECT_EQ(tracker.lastOtherApp(), std::nullopt);
}

TEST(FrontmostAppTest, ResolverBringsBackTheLastOtherApplication)
{
    X11ActivationTracker tracker(ownPid);
    EXPECT_EQ(tracker.lastOtherApp(), std::nullopt);
    GtkEntryTarget target(QStringLiteral("text"));
    handleServerEventsSoFar();
    ASSERT_TRUE(tracker.lastOtherApp().has_value());
    EXPECT_EQ(tracker.lastOtherApp()->pid, target.pid());

    QWidget own;
    own.resize(200, 100);
    own.show();
    // Showing a window need not make it active, so the activation is asked for and checked.
    ASSERT_TRUE(activateWindowOf(ownPid));
    handleServerEventsSoFar();
    EXPECT_EQ(tracker.lastOtherApp()->pid, target.pid()) << "this application's own activation is not remembered";

    X11FrontmostProvider frontmost;
    X11AppActivator activator;
    TaskSleeper sleeper;
    SourceAppResolver resolver(frontmost, tracker, activator, sleeper, ownPid);
    const std::optional<TargetApp> resolved = runToCompletion(resolver.resolve());
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->pid, target.pid());
    // Asks the server again, so the target is really in front and not merely named by the
    // resolver.
    EXPECT_EQ(frontmost.frontmostApp()->pid, target.pid());
}

TEST(FrontmostAppTest, ActivatorKnowsOnlyRunningApplicationsWithWindows)
{
    X11AppActivator activator;
    // Outlives the block below, whose end destroys the target, so the last checks use the id of a
    // program that has gone.
    qint64 gone = 0;
    {
        GtkEntryTarget target(QStringLiteral("text"));
        gone = target.pid();
        EXPECT_TRUE(activator.isRunning(static_cast<qint32>(gone)));
    }
    EXPECT_FALSE(activator.isRunning(static_cast<qint32>(gone)));
    EXPECT_FALSE(activator.activate(static_cast<qint32>(gone)));
}

} // namespace
} // namespace ww::test
