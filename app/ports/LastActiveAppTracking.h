#pragma once

#include "app/ports/TargetApp.h"

#include <chrono>
#include <optional>

namespace ww {

// An application that became active, and when.
struct AppActivation {
    TargetApp app;
    std::chrono::steady_clock::time_point at;
};

// Remembers the last application other than this one that became active.
class LastActiveAppTracking {
public:
    virtual ~LastActiveAppTracking() = default;
    virtual std::optional<TargetApp> lastOtherApp() const = 0;
};

// One account of the last other application and when it became active, to be weighed against
// another account of it.
class LastActivationTracking {
public:
    virtual ~LastActivationTracking() = default;
    virtual std::optional<AppActivation> lastOtherActivation() const = 0;
};

} // namespace ww
