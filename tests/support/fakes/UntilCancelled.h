#pragma once

#include "core/async/Cancellation.h"
#include "core/async/FirstResult.h"

#include <QCoroTask>

namespace ww::test {

// Waits until `cancel` fires, then throws OperationCancelled, as an aborted request does.
inline QCoro::Task<> untilCancelled(CancellationToken cancel)
{
    FirstResult<bool> cancelled;
    const CancellationRegistration registration = cancel.onCancel([cancelled]() mutable { cancelled.resume(true); });
    co_await cancelled.wait();
    throw OperationCancelled();
}

} // namespace ww::test
