#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace ww {

// A piece of scheduled work. Cancelling after it ran, or twice, does nothing.
class ScheduledWork {
public:
    virtual ~ScheduledWork() = default;
    virtual void cancel() = 0;
};

// Runs work on the main thread after a delay: the indicator's auto-dismiss timer.
class IndicatorScheduler {
public:
    virtual ~IndicatorScheduler() = default;
    virtual std::unique_ptr<ScheduledWork> schedule(std::chrono::milliseconds after, std::function<void()> work) = 0;
};

} // namespace ww
