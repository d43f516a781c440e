#include "app/services/correction/SleepingDeadline.h"

#include "core/async/Sleep.h"

namespace ww {

namespace {

// A free coroutine: the deadline object may go away while the sleep runs.
QCoro::Task<> sleepOut(std::chrono::milliseconds timeout, CancellationToken cancel)
{
    co_await sleepFor(timeout, std::move(cancel)); // a cancelled sleep just ends early
}

} // namespace

QCoro::Task<> SleepingDeadline::wait(CancellationToken cancel)
{
    return sleepOut(timeout_, std::move(cancel));
}

} // namespace ww
