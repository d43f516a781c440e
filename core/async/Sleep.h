#pragma once

#include "core/async/Cancellation.h"

#include <QCoroTask>

#include <chrono>

namespace ww {

// Waits `duration` on the monotonic clock (a precise timer, no coalescing). Gives true when the
// full time passed, false when `token` was cancelled first (the wait then ends at once).
QCoro::Task<bool> sleepFor(std::chrono::milliseconds duration, CancellationToken token = {});

} // namespace ww
