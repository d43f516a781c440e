/*
 * Pauses a coroutine; the base overload looks at the token once, before the pause, and returns at
 * once if cancelled, while TaskSleeper passes it into sleepFor and counts negative times as zero.
 */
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
    const std::chrono::milliseconds pause(std::max(milliseconds, 0));
    co_await sleepFor(pause);
}

QCoro::Task<> TaskSleeper::sleep(int milliseconds, CancellationToken cancel)
{
    const std::chrono::milliseconds pause(std::max(milliseconds, 0));
    co_await sleepFor(pause, std::move(cancel));
}

} // namespace ww
