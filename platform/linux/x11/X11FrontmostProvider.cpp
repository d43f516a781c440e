#include "platform/linux/x11/X11FrontmostProvider.h"

#include "platform/linux/x11/FrontmostWindow.h"

namespace ww {

std::optional<TargetApp> X11FrontmostProvider::frontmostApp() const
{
    const std::optional<x11::WindowOwner> window = x11::frontmostWindow();
    if (!window || !window->pid)
        return std::nullopt;
    return TargetApp{window->appId, *window->pid};
}

} // namespace ww
