#pragma once

#include "app/onboarding/SetupTicking.h"

#include <QTimer>

#include <memory>

namespace ww {

// Ticks once a second on the main event loop; holds the tick until stopped.
class TimerTicker final : public SetupTicking {
public:
    void start(Tick tick) override;
    void stop() override;

    bool isRunning() const { return timer_ != nullptr; }

private:
    std::unique_ptr<QTimer> timer_;
};

} // namespace ww
