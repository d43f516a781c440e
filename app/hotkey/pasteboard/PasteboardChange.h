#pragma once

#include "app/ports/PasteboardAccess.h"
#include "core/async/Cancellation.h"
#include "core/async/Sleeper.h"

#include <QCoroTask>

namespace ww {

// The pasteboard and sleeper must outlive the wait. True as soon as the change count differs from `from`; false once `timeout` milliseconds of waits
// in steps of `interval` passed without a change, or at the first step after `stop` was cancelled.
// Timeout 600, interval 20: 31 reads, 30 waits.
QCoro::Task<bool> waitForPasteboardChange(const PasteboardAccess &pasteboard, int from, int timeout, int interval,
                                          Sleeper &sleeper, CancellationToken stop = {});

} // namespace ww
