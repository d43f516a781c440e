#pragma once

#include "app/ports/KeyReach.h"
#include "app/ports/TargetApp.h"

#include <functional>
#include <optional>

namespace ww {

// The one place that decides whether the simulated copy and paste may reach the target's window in
// front. A terminal is known by what it is: a focused element whose accessible role is terminal
// (a terminal panel inside an editor too), a window whose WM_CLASS names a terminal emulator, or,
// where accessibility tells nothing about the focused element, a window whose process holds the
// master side of a pseudo-terminal. Asked while the target's window is the active one.
class TargetKeyReach {
public:
    // `inXWindow`: whether the target's window is an X (or XWayland) one; `focusIsInTerminal`: the
    // accessible role's word on the process's focused element, nothing when it knows none.
    TargetKeyReach(std::function<bool(const TargetApp &)> inXWindow,
                   std::function<std::optional<bool>(qint32 pid)> focusIsInTerminal);

    KeyReach operator()(const TargetApp &app) const;

private:
    std::function<bool(const TargetApp &)> inXWindow_;
    std::function<std::optional<bool>(qint32 pid)> focusIsInTerminal_;
};

} // namespace ww
