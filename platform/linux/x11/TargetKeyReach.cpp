#include "platform/linux/x11/TargetKeyReach.h"

#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/PseudoTerminal.h"
#include "platform/linux/x11/TerminalEmulator.h"

namespace ww {

TargetKeyReach::TargetKeyReach(std::shared_ptr<const FrontmostAppProvider> windows, AccessibleFocus &focus)
    : windows_(std::move(windows)), focus_(focus)
{
}

KeyReach TargetKeyReach::reach(const TargetApp &app) const
{
    const std::optional<bool> roleSays = focus_.focusIsInTerminal(app.pid);
    if (roleSays == true)
        return KeyReach::terminal;
    if (!windows_->isInXWindow(app))
        return KeyReach::nativeWayland;
    const std::optional<x11::WindowOwner> window = x11::frontmostWindow();
    if (window && window->pid == app.pid) {
        if (x11::isTerminalEmulator(window->wmInstance, window->wmClass))
            return KeyReach::terminal;
        if (!roleSays && holdsPseudoTerminalMaster(app.pid))
            return KeyReach::terminal;
    }
    return KeyReach::reaches;
}

} // namespace ww
