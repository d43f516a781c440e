#pragma once

#include "app/ports/AccessibleFocus.h"
#include "app/ports/LastActiveAppTracking.h"

#include <optional>

namespace ww {

// The last other application the user was in, in a Wayland session: the X server hears only of
// XWayland windows becoming active, the accessibility focus of native ones too; the later of the two
// counts.
class WaylandActivationTracker final : public LastActiveAppTracking {
public:
    // `xActivations`: the last other application whose X window became active; `focus`: the last
    // other one whose element gained the accessibility focus.
    WaylandActivationTracker(const LastActivationTracking &xActivations, const AccessibleFocus &focus);

    std::optional<TargetApp> lastOtherApp() const override;

private:
    const LastActivationTracking &xActivations_;
    const AccessibleFocus &focus_;
};

} // namespace ww
