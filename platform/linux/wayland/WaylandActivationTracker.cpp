#include "platform/linux/wayland/WaylandActivationTracker.h"

namespace ww {

WaylandActivationTracker::WaylandActivationTracker(Lookup xActivation, Lookup focusActivation)
    : xActivation_(std::move(xActivation)), focusActivation_(std::move(focusActivation))
{
}

std::optional<TargetApp> WaylandActivationTracker::lastOtherApp() const
{
    const std::optional<AppActivation> x = xActivation_();
    const std::optional<AppActivation> focus = focusActivation_();
    if (x && (!focus || x->at > focus->at))
        return x->app;
    return focus ? std::optional(focus->app) : std::nullopt;
}

} // namespace ww
