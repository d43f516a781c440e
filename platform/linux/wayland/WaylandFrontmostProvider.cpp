#include "platform/linux/wayland/WaylandFrontmostProvider.h"

namespace ww {

WaylandFrontmostProvider::WaylandFrontmostProvider(Lookup activeXWindow, Lookup accessibilityFocus)
    : activeXWindow_(std::move(activeXWindow)), accessibilityFocus_(std::move(accessibilityFocus))
{
}

std::optional<TargetApp> WaylandFrontmostProvider::frontmostApp() const
{
    if (std::optional<TargetApp> x = activeXWindow_())
        return x;
    return accessibilityFocus_().value_or(unnamedWindow);
}

bool WaylandFrontmostProvider::isInXWaylandWindow(const TargetApp &app) const
{
    const std::optional<TargetApp> x = activeXWindow_();
    return x && x->pid == app.pid;
}

} // namespace ww
