/*
 * Drives a repeating one-second tick from a QTimer that exists only from start() until stop()
 * destroys it.
 */
#include "app/onboarding/TimerTicker.h"

namespace ww {

void TimerTicker::start(Tick tick)
{
    stop();
    timer_ = std::make_unique<QTimer>();
    timer_->setInterval(1000);
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), std::move(tick));
    timer_->start();
}

void TimerTicker::stop()
{
    timer_.reset();
}

} // namespace ww
