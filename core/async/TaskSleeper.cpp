#include "core/async/Sleeper.h"

#include "core/async/Sleep.h"

#include <algorithm>

#include <chrono>
#include <utility>

namespace ww {

QCoro::Task<> Sleeper::sleep(int milliseconds, CancellationToken cancel)
{
    if (!cancel.isCancelled())
        co_await sleep(milliseconds);
}

QCoro::Task<> TaskSleeper::sleep(int milliseconds)
{
    co_await sleepFor(std::chrono::milliseconds(std::max(milliseconds, 0)));
}

QCoro::Task<> TaskSleeper::sleep(int milliseconds, CancellationToken cancel)
{
    co_await sleepFor(std::chrono::milliseconds(std::max(milliseconds, 0)), std::move(cancel));
}

} // namespace ww
