#include "platform/linux/x11/TargetKeyReach.h"

#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/PseudoTerminal.h"
#include "platform/linux/x11/TerminalEmulator.h"

namespace ww {

TargetKeyReach::TargetKeyReach(std::function<bool(const TargetApp &)> inXWindow,
                               std::function<std::optional<bool>(qint32 pid)> focusIsInTerminal)
    : inXWindow_(std::move(inXWindow)), focusIsInTerminal_(std::move(focusIsInTerminal))
{
}

KeyReach TargetKeyReach::operator()(const TargetApp &app) const
{
    const std::optional<bool> roleSays = focusIsInTerminal_ ? focusIsInTerminal_(app.pid) : std::nullopt;
    if (roleSays == true)
        return KeyReach::terminal;
    if (!inXWindow_(app))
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
