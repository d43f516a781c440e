#include "platform/linux/wayland/WaylandFrontmostProvider.h"
#include "tests/support/fakes/FakeAccessibleFocus.h"
#include "tests/support/fakes/FakeTextField.h"

#include <gtest/gtest.h>

namespace ww::test {
namespace {

const TargetApp xterm{"XTerm", 300};
const TargetApp editor{"gedit", 400};

// In front of the user, and whether simulated keys would reach it, by what the X server's active
// window and the accessibility focus say.
TEST(WaylandFrontmostProviderTest, TheActiveXWindowCountsOnlyForXWaylandWindowsAndAccessibilityNamesTheRest)
{
    struct Case {
        const char *label;
        std::optional<TargetApp> activeXWindow;
        std::optional<TargetApp> accessibilityFocus;
        TargetApp frontmost;
        bool reachedByKeys;
    };
    const Case cases[] = {
        {"an XWayland window is active", xterm, std::nullopt, xterm, true},
        {"an XWayland window of an application that also has the accessibility focus", editor, editor, editor, true},
        // The compositor names an X window only while one is active: the accessibility focus is stale.
        {"an XWayland window is active while accessibility still names another", xterm, editor, xterm, true},
        {"a native Wayland window: no X window is active", std::nullopt, editor, editor, false},
        {"a native window that accessibility does not name", std::nullopt, std::nullopt,
         WaylandFrontmostProvider::unnamedWindow, false},
    };
    for (const Case &c : cases) {
        auto xWindows = std::make_shared<FixedFrontmostApp>();
        xWindows->app = c.activeXWindow;
        FakeAccessibleFocus focus;
        focus.active = c.accessibilityFocus;
        const WaylandFrontmostProvider provider(xWindows, focus);
        EXPECT_EQ(provider.frontmostApp(), c.frontmost) << c.label;
        EXPECT_EQ(provider.isInXWindow(c.frontmost), c.reachedByKeys) << c.label;
    }
}

// The answer follows the desktop at each question: the user moving from an XWayland window to a
// native one between the read and the write must not get keys posted into the native one.
TEST(WaylandFrontmostProviderTest, AskedAnewEachTime)
{
    auto activeXWindow = std::make_shared<FixedFrontmostApp>();
    activeXWindow->app = editor;
    FakeAccessibleFocus focus;
    focus.active = editor;
    const WaylandFrontmostProvider provider(activeXWindow, focus);
    EXPECT_TRUE(provider.isInXWindow(editor));
    activeXWindow->app.reset();
    EXPECT_FALSE(provider.isInXWindow(editor));
    activeXWindow->app = xterm;
    EXPECT_FALSE(provider.isInXWindow(editor)) << "another application's X window is not its own";
}

} // namespace
} // namespace ww::test
