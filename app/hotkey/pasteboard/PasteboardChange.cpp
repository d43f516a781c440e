/*
 * Polls the change count, reading once before any sleep, so a change already made returns true
 * even with a timeout of 0.
 */
#include "app/hotkey/pasteboard/PasteboardChange.h"

#include <algorithm>

namespace ww {

QCoro::Task<bool> waitForPasteboardChange(const PasteboardAccess &pasteboard, int from, int timeout, int interval,
                                          Sleeper &sleeper, CancellationToken stop)
{
    if (pasteboard.changeCount() != from)
        co_return true;
    // A step of 0 would never advance the waited time.
    interval = std::max(interval, 1);
    for (int waited = 0; waited < timeout && !stop.isCancelled(); waited += interval) {
        co_await sleeper.sleep(interval);
        if (pasteboard.changeCount() != from)
            co_return true;
    }
    co_return false;
}

} // namespace ww
