#pragma once

#include <functional>

namespace ww {

// Calls a tick on the main thread at a steady pace until stopped.
class SetupTicking {
public:
    using Tick = std::function<void()>;

    virtual ~SetupTicking() = default;
    // Replaces any running tick; the first call comes one interval later.
    virtual void start(Tick tick) = 0;
    virtual void stop() = 0;
};

} // namespace ww
