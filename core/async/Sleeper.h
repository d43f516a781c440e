#pragma once

#include "core/async/Cancellation.h"

#include <QCoroTask>

namespace ww {

// Waiting in milliseconds; the selection, paste and source-app services wait through it.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual QCoro::Task<> sleep(int milliseconds) = 0;
    // The same wait, cut short by `cancel`: for a watch that must end with its owner.
    virtual QCoro::Task<> sleep(int milliseconds, CancellationToken cancel);
};

// Waits on the monotonic clock without blocking the event loop. The wait is never cut short: a
// caller that is cancelled meanwhile still waits its full length.
class TaskSleeper final : public Sleeper {
public:
    QCoro::Task<> sleep(int milliseconds) override;
    QCoro::Task<> sleep(int milliseconds, CancellationToken cancel) override;
};

} // namespace ww
