#pragma once

#include "core/async/Cancellation.h"

#include <QCoroTask>

namespace ww {

// The time a hotkey correction may take. `wait` never throws: it returns when the deadline has
// passed or, earlier, when `cancel` fires; the waiter tells the two apart by testing its token.
class CorrectionDeadline {
public:
    virtual ~CorrectionDeadline() = default;

    virtual QCoro::Task<> wait(CancellationToken cancel) = 0;
};

} // namespace ww
