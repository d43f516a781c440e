#pragma once

#include "app/ports/DesktopCompositing.h"

namespace ww::x11 {

// Whether a compositing manager draws this screen (it owns the _NET_WM_CM_S<n> selection), so that
// transparent parts of a window show what lies below. True off X11: Wayland always composites.
bool compositingManagerRuns();

} // namespace ww::x11

namespace ww {

// Asked anew each time: a compositing manager may start or stop while the program runs.
class X11Compositing final : public DesktopCompositing {
public:
    bool composites() const override { return x11::compositingManagerRuns(); }
};

} // namespace ww
