#pragma once

#include "app/ports/LastActiveAppTracking.h"

#include <functional>
#include <optional>

namespace ww {

// The last other application the user was in, in a Wayland session: the X server hears only of
// XWayland windows becoming active, the accessibility focus of native ones too; the later of the two
// counts.
class WaylandActivationTracker final : public LastActiveAppTracking {
public:
    using Lookup = std::function<std::optional<AppActivation>()>;

    // `xActivation`: the last other application whose X window became active; `focusActivation`:
    // the last other one whose element gained the accessibility focus.
    WaylandActivationTracker(Lookup xActivation, Lookup focusActivation);

    std::optional<TargetApp> lastOtherApp() const override;

private:
    Lookup xActivation_;
    Lookup focusActivation_;
};

} // namespace ww
