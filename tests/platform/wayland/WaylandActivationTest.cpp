#include "platform/linux/wayland/WaylandActivationTracker.h"
#include "platform/linux/wayland/WaylandAppActivator.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

using namespace std::chrono_literals;

const TargetApp xterm{"XTerm", 300};
const TargetApp editor{"gnome-text-editor", 400};
const auto launch = std::chrono::steady_clock::time_point{} + 1h;

// The last other application is whichever became active later, by either account.
TEST(WaylandActivationTrackerTest, TheLaterOfTheXServersAndTheAccessibilityFocusesAccountCounts)
{
    struct Case {
        const char *label;
        std::optional<AppActivation> x;
        std::optional<AppActivation> focus;
        std::optional<TargetApp> lastOther;
    };
    const Case cases[] = {
        {"only an XWayland window was active", AppActivation{xterm, launch}, std::nullopt, xterm},
        {"only a native window had the focus", std::nullopt, AppActivation{editor, launch}, editor},
        {"a native window after an XWayland one", AppActivation{xterm, launch}, AppActivation{editor, launch + 2s}, editor},
        {"an XWayland window after a native one", AppActivation{xterm, launch + 2s}, AppActivation{editor, launch}, xterm},
        {"nothing since launch", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        const WaylandActivationTracker tracker([&c] { return c.x; }, [&c] { return c.focus; });
        EXPECT_EQ(tracker.lastOtherApp(), c.lastOther) << c.label;
    }
}

class ScriptedX : public AppActivating {
public:
    bool isRunning(qint32 pid) const override { return pid == xterm.pid; }
    bool activate(qint32 pid) override
    {
        asked << QStringLiteral("x %1").arg(pid);
        return true;
    }
    QStringList asked;
};

// An XWayland window through the X server; a native one by the focus its toolkit gets back.
TEST(WaylandAppActivatorTest, AnXWaylandWindowThroughTheXServerANativeOneThroughItsFocus)
{
    ScriptedX x;
    QStringList refocused;
    bool granted = true;
    WaylandAppActivator activator(x, [](qint32 pid) { return pid == editor.pid; },
                                  [&](qint32 pid) {
                                      refocused << QString::number(pid);
                                      return granted;
                                  });
    EXPECT_TRUE(activator.isRunning(xterm.pid));
    EXPECT_TRUE(activator.isRunning(editor.pid));
    EXPECT_FALSE(activator.isRunning(500)) << "neither an X window nor a known focus";

    EXPECT_TRUE(activator.activate(xterm.pid));
    EXPECT_TRUE(activator.activate(editor.pid));
    granted = false;
    EXPECT_FALSE(activator.activate(editor.pid)) << "the application refused the focus";
    EXPECT_EQ(x.asked, QStringList{"x 300"});
    EXPECT_EQ(refocused, (QStringList{"400", "400"}));
}

} // namespace
} // namespace ww::test
