/*
 * Races a timer against cancellation on one FirstResult slot: the first offer decides the returned
 * bool, the later one is dropped.
 */
#include "core/async/Sleep.h"

#include "core/async/FirstResult.h"

#include <QTimer>

namespace ww {

QCoro::Task<bool> sleepFor(std::chrono::milliseconds duration, CancellationToken token)
{
    if (token.isCancelled())
        co_return false;
    FirstResult<bool> elapsed;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [elapsed]() mutable { elapsed.resume(true); });
    // Held until the coroutine ends, since dropping the registration would unregister the
    // callback.
    const CancellationRegistration registration = token.onCancel([elapsed]() mutable { elapsed.resume(false); });
    timer.start(duration);
    co_return co_await elapsed.wait();
}

} // namespace ww
