/*
 * Compares the active X window's process with the target's and then classifies that window's
 * WM_CLASS pair; with no active window the answer is false.
 */
#include "platform/linux/x11/ClipboardOnlyTarget.h"

#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/TerminalKind.h"

namespace ww {

bool isClipboardOnlyTarget(const TargetApp &app)
{
    const std::optional<x11::WindowOwner> window = x11::frontmostWindow();
    return window && window->pid == app.pid &&
           x11::terminalKind(window->wmInstance, window->wmClass) != x11::TerminalKind::none;
}

} // namespace ww
