#pragma once

#include "app/services/keys/APIKeyLookup.h"
#include "core/async/Cancellation.h"
#include "core/correction/Enumerations.h"

#include <QCoroTask>

namespace ww {

// What the correction flow and the editor window ask of the key store. Never throws: a store that
// fails, or a look-up cancelled through `cancel`, gives unreadable.
class APIKeyReading {
public:
    virtual ~APIKeyReading() = default;

    virtual QCoro::Task<APIKeyLookup> apiKey(Provider provider, CancellationToken cancel = {}) = 0;
};

} // namespace ww
