#pragma once

#include "app/services/keys/APIKeyReading.h"
#include "tests/support/fakes/UntilCancelled.h"

#include <map>
#include <vector>

namespace ww::test {

// Keys from a map; a provider without an entry is missing. `unreadable` makes every look-up fail;
// `neverAnswers` makes each wait until it is cancelled, as behind an unlock prompt nobody answers.
class FakeAPIKeys final : public APIKeyReading {
public:
    std::map<Provider, QString> keys;
    bool unreadable = false;
    bool neverAnswers = false;
    std::vector<Provider> lookups;

    QCoro::Task<APIKeyLookup> apiKey(Provider provider, CancellationToken cancel) override
    {
        lookups.push_back(provider);
        if (neverAnswers)
            co_await untilCancelled(cancel);
        if (unreadable)
            co_return APIKeyLookup::unreadable();
        const auto key = keys.find(provider);
        if (key == keys.end() || key->second.isEmpty())
            co_return APIKeyLookup::missing();
        co_return APIKeyLookup::found(key->second);
    }
};

} // namespace ww::test
