#pragma once

#include "app/onboarding/SetupTicking.h"

namespace ww::test {

// A ticker the test fires by hand; it records how often it was started and stopped.
class ManualTicker : public SetupTicking {
public:
    void start(Tick tick) override
    {
        tick_ = std::move(tick);
        ++starts;
    }

    void stop() override
    {
        tick_ = nullptr;
        ++stops;
    }

    bool isRunning() const { return static_cast<bool>(tick_); }

    // One tick, as the timer would give it a second later; false when nothing is running.
    bool fire()
    {
        if (!tick_)
            return false;
        const Tick tick = tick_; // the tick may stop the ticker
        tick();
        return true;
    }

    int starts = 0;
    int stops = 0;

private:
    Tick tick_;
};

} // namespace ww::test
