#pragma once

#include "app/ports/GlobalShortcuts.h"

#include <functional>
#include <memory>

namespace ww {

// Listens for the program's global shortcut and calls a handler for every press. Main thread.
class HotkeyService {
public:
    explicit HotkeyService(GlobalShortcuts &shortcuts) : shortcuts_(shortcuts) {}

    // Replaces any earlier listener: from now on each press of `name` calls `handler` once, in order.
    // A handler with asynchronous work starts it itself and returns.
    void start(const ShortcutName &name, std::function<void()> handler);

private:
    GlobalShortcuts &shortcuts_;
    std::unique_ptr<GlobalShortcuts::Subscription> listener_;
};

} // namespace ww
