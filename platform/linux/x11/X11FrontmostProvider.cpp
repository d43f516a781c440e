#include "platform/linux/x11/X11FrontmostProvider.h"

#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/WindowProcess.h"

#include <QCoreApplication>

namespace ww {

std::optional<TargetApp> X11FrontmostProvider::frontmostApp() const
{
    const std::optional<x11::WindowOwner> window = x11::frontmostWindow();
    if (!window || !window->pid)
        return std::nullopt;
    // A window may claim this program's process: one its own connection did not make is not its own.
    if (*window->pid == QCoreApplication::applicationPid() && !x11::isOwnWindow(window->window))
        return std::nullopt;
    return TargetApp{window->appId, *window->pid};
}

} // namespace ww
