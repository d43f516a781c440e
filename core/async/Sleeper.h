#pragma once

#include <QCoroTask>

namespace ww {

// Waiting in milliseconds; the selection, paste and source-app services wait through it.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual QCoro::Task<> sleep(int milliseconds) = 0;
};

// Waits on the monotonic clock without blocking the event loop. The wait is never cut short: a
// caller that is cancelled meanwhile still waits its full length.
class TaskSleeper final : public Sleeper {
public:
    QCoro::Task<> sleep(int milliseconds) override;
};

} // namespace ww
