/*
 * Gives the tracker two accounts of the last other application, one from the X server and one from
 * the accessibility focus, and checks which application it names. Each account is empty or an
 * application with its time of activation, and the times decide when both are present. Each row
 * fills its own pair of sources before it asks the tracker.
 */
#include "platform/linux/wayland/WaylandActivationTracker.h"
#include "tests/support/fakes/FakeAccessibleFocus.h"

#include <gtest/gtest.h>

namespace ww::test {
namespace {

using namespace std::chrono_literals;

const TargetApp xterm{"XTerm", 300};
const TargetApp editor{"gnome-text-editor", 400};
// A fixed point one hour past the clock's epoch, so that no row depends on the real time; rows are
// compared only with each other, as launch with launch + 2s.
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
    // The third and fourth rows hold the same two applications with the times swapped, so a
    // tracker that simply preferred one source would fail one of them.
    const Case cases[] = {
        {"only an XWayland window was active", AppActivation{xterm, launch}, std::nullopt, xterm},
        {"only a native window had the focus", std::nullopt, AppActivation{editor, launch}, editor},
        {"a native window after an XWayland one", AppActivation{xterm, launch}, AppActivation{editor, launch + 2s}, editor},
        {"an XWayland window after a native one", AppActivation{xterm, launch + 2s}, AppActivation{editor, launch}, xterm},
        {"nothing since launch", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        // Returns whatever the row stored, so an empty row stands for an X server that has seen no
        // other application.
        struct XActivations final : LastActivationTracking {
            std::optional<AppActivation> last;
            std::optional<AppActivation> lastOtherActivation() const override { return last; }
        } x;
        x.last = c.x;
        FakeAccessibleFocus focus;
        focus.lastOther = c.focus;
        const WaylandActivationTracker tracker(x, focus);
        EXPECT_EQ(tracker.lastOtherApp(), c.lastOther) << c.label;
    }
}

} // namespace
} // namespace ww::test
