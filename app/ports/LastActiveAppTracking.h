#pragma once

#include "app/ports/TargetApp.h"

#include <optional>

namespace ww {

// Remembers the last application other than this one that became active.
class LastActiveAppTracking {
public:
    virtual ~LastActiveAppTracking() = default;
    virtual std::optional<TargetApp> lastOtherApp() const = 0;
};

} // namespace ww
