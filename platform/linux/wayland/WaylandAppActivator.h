#pragma once

#include "app/ports/AppActivating.h"

#include <functional>

namespace ww {

// Brings an application to the front in a Wayland session: one with an XWayland window through the
// X server, a native one by giving the focus back to the element that had it last, for its toolkit
// to raise the window (the compositor may still decline; being frontmost is checked afterwards).
class WaylandAppActivator final : public AppActivating {
public:
    using ByPid = std::function<bool(qint32 pid)>;

    // `x`: the X server's activator; `knowsFocus`: whether the accessibility focus knows an element
    // of the process; `refocus`: gives that element the focus back.
    WaylandAppActivator(AppActivating &x, ByPid knowsFocus, ByPid refocus);

    bool isRunning(qint32 pid) const override;
    bool activate(qint32 pid) override;

private:
    AppActivating &x_;
    ByPid knowsFocus_;
    ByPid refocus_;
};

} // namespace ww
