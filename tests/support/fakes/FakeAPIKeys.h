#pragma once

#include "app/flow/keys/APIKeyReading.h"

#include <map>
#include <vector>

namespace ww::test {

// Keys from a map; a provider without an entry is missing. `unreadable` makes every look-up fail.
class FakeAPIKeys final : public APIKeyReading {
public:
    std::map<Provider, QString> keys;
    bool unreadable = false;
    std::vector<Provider> lookups;

    APIKeyLookup apiKey(Provider provider) override
    {
        lookups.push_back(provider);
        if (unreadable)
            return APIKeyLookup::unreadable();
        const auto key = keys.find(provider);
        if (key == keys.end() || key->second.isEmpty())
            return APIKeyLookup::missing();
        return APIKeyLookup::found(key->second);
    }
};

} // namespace ww::test
