#pragma once

#include "app/services/correction/CorrectionDeadline.h"
#include "app/services/keys/APIKeyReading.h"

#include <QCoroTask>

#include <memory>

namespace ww {

// The provider's key, waited for no longer than `deadline`: a key store that has not answered by
// then (its unlock prompt left open, a daemon that does not answer) gives unreadable, and the
// look-up is cancelled. `cancel` cancels the look-up too, which then gives unreadable at once.
QCoro::Task<APIKeyLookup> apiKeyWithinDeadline(std::shared_ptr<APIKeyReading> keys, Provider provider,
                                               std::shared_ptr<CorrectionDeadline> deadline, CancellationToken cancel);

} // namespace ww
