#pragma once

#include "app/hotkey/indicator/IndicatorScheduler.h"

namespace ww {

// The production scheduler: one main-thread task per piece of work, waiting on the monotonic clock.
class TaskScheduler final : public IndicatorScheduler {
public:
    std::unique_ptr<ScheduledWork> schedule(std::chrono::milliseconds after, std::function<void()> work) override;
};

} // namespace ww
