#pragma once

#include "app/ports/TargetApp.h"

namespace ww {

// Whether the simulated copy and paste may reach the window in front.
enum class KeyReach {
    reaches,
    // A terminal: Ctrl+C interrupts what runs there and a paste is typed at its prompt, where a
    // line break runs it. Its selection is read without keys; its correction waits on the clipboard.
    terminal,
    nativeWayland, // no simulated key reaches a native Wayland window
};

// The one answer to whether simulated keys may reach the target's window in front, asked by every
// road before a key is sent, while that window is the active one.
class KeyReaching {
public:
    virtual ~KeyReaching() = default;
    virtual KeyReach reach(const TargetApp &app) const = 0;
};

// Where a road names no reach of its own: every key reaches the window in front.
struct KeysReachTheWindowInFront final : KeyReaching {
    KeyReach reach(const TargetApp &) const override { return KeyReach::reaches; }
};

} // namespace ww
