#include "core/async/Sleeper.h"

#include "core/async/Sleep.h"

#include <algorithm>

#include <chrono>

namespace ww {

QCoro::Task<> TaskSleeper::sleep(int milliseconds)
{
    co_await sleepFor(std::chrono::milliseconds(std::max(milliseconds, 0)));
}

} // namespace ww
