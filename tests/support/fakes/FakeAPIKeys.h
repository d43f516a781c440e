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

    QCoro::Task<APIKeyLookup> apiKey(Provider provider, CancellationToken) override
    {
        lookups.push_back(provider);
        if (unreadable)
            co_return APIKeyLookup::unreadable();
        const auto key = keys.find(provider);
        if (key == keys.end() || key->second.isEmpty())
            co_return APIKeyLookup::missing();
        co_return APIKeyLookup::found(key->second);
    }
};

} // namespace ww::test
