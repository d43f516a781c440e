/*
 * Picks the later of two records of the last other application, one from X window activation and
 * one from accessibility focus.
 */
#include "platform/linux/wayland/WaylandActivationTracker.h"

namespace ww {

WaylandActivationTracker::WaylandActivationTracker(const LastActivationTracking &xActivations,
                                                   const AccessibleFocus &focus)
    : xActivations_(xActivations), focus_(focus)
{
}

std::optional<TargetApp> WaylandActivationTracker::lastOtherApp() const
{
    const std::optional<AppActivation> x = xActivations_.lastOtherActivation();
    const std::optional<AppActivation> focus = focus_.lastOtherFocus();
    // On equal times the focus wins, since X must be strictly later. A single record is used
    // whatever its time.
    if (x && (!focus || x->at > focus->at))
        return x->app;
    return focus ? std::optional(focus->app) : std::nullopt;
}

} // namespace ww
