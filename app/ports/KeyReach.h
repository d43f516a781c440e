#pragma once

namespace ww {

// Whether the simulated copy and paste may reach the window in front.
enum class KeyReach {
    reaches,
    // A terminal: Ctrl+C interrupts what runs there and a paste is typed at its prompt, where a
    // line break runs it. Its selection is read without keys; its correction waits on the clipboard.
    terminal,
    nativeWayland, // no simulated key reaches a native Wayland window
};

} // namespace ww
