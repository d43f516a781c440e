#pragma once

#include "app/ports/AccessibleFocus.h"
#include "app/ports/KeyReach.h"
#include "app/ports/TargetApp.h"

#include <memory>

namespace ww {

// The one place that decides whether the simulated copy and paste may reach the target's window in
// front. A terminal is known by what it is: a focused element whose accessible role is terminal
// (a terminal panel inside an editor too), a window whose WM_CLASS names a terminal emulator, or,
// where accessibility tells nothing about the focused element, a window whose process holds the
// master side of a pseudo-terminal. Asked while the target's window is the active one.
class TargetKeyReach final : public KeyReaching {
public:
    // `windows` tells whether the target's window is an X (or XWayland) one; `focus` the accessible
    // role's word on the process's focused element.
    TargetKeyReach(std::shared_ptr<const FrontmostAppProvider> windows, AccessibleFocus &focus);

    KeyReach reach(const TargetApp &app) const override;

private:
    std::shared_ptr<const FrontmostAppProvider> windows_;
    AccessibleFocus &focus_;
};

} // namespace ww
