/*
 * Asks the X server's active window first and falls back on the accessibility focus only when
 * there is none, so `frontmostApp` ends with a value in each case.
 */
#include "platform/linux/wayland/WaylandFrontmostProvider.h"

namespace ww {

WaylandFrontmostProvider::WaylandFrontmostProvider(std::shared_ptr<const FrontmostAppProvider> activeXWindow,
                                                   const AccessibleFocus &accessibilityFocus)
    : activeXWindow_(std::move(activeXWindow)), accessibilityFocus_(accessibilityFocus)
{
}

std::optional<TargetApp> WaylandFrontmostProvider::frontmostApp() const
{
    if (std::optional<TargetApp> x = activeXWindow_->frontmostApp())
        return x;
    return accessibilityFocus_.activeApplication().value_or(unnamedWindow);
}

bool WaylandFrontmostProvider::isInXWindow(const TargetApp &app) const
{
    const std::optional<TargetApp> x = activeXWindow_->frontmostApp();
    // False whenever no X window is active, whatever pid `app` carries.
    return x && x->pid == app.pid;
}

} // namespace ww
