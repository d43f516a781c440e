#pragma once

#include "core/async/Cancellation.h"

#include <QCoroTask>
#include <QString>

#include <chrono>

namespace ww {

// Every accessibility call waits at most this long for the other application.
inline constexpr std::chrono::milliseconds accessibilityCallTimeout{1000};
// What libatspi is told: its wait loop checks the time only between dispatches, so an unanswered
// call runs up to twice its timeout.
inline constexpr std::chrono::milliseconds libatspiTimeout = accessibilityCallTimeout / 2;

// Connects this process to the accessibility bus once, with the call timeout set; false when
// there is no accessibility bus to talk to.
bool ensureAccessibilitySession();

// Whether the application of `busName` on the accessibility bus answers a ping within `within`,
// asked without holding the event loop: a stopped one does not, and is not asked more until it does.
QCoro::Task<bool> applicationAnswers(QString busName, std::chrono::milliseconds within, CancellationToken cancel);

} // namespace ww
