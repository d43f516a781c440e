#pragma once

#include "app/flow/keys/APIKeyLookup.h"
#include "core/correction/Enumerations.h"

namespace ww {

// What the correction flow and the editor window ask of the key store.
class APIKeyReading {
public:
    virtual ~APIKeyReading() = default;

    virtual APIKeyLookup apiKey(Provider provider) = 0;
};

} // namespace ww
