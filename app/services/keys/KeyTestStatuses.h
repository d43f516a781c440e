#pragma once

#include "app/services/keys/KeyTestStatus.h"
#include "core/correction/Enumerations.h"

#include <cstdint>
#include <map>
#include <optional>

namespace ww {

// The key-test status of each provider. Tests are not cancelled, so a slow answer may arrive after
// the user changed the key and started another test; each test holds a ticket, and only the
// ticket of the provider's newest test, while its status still reads testing, may store an answer.
class KeyTestStatuses {
public:
    struct Ticket {
        Provider provider;
        std::uint64_t generation;
    };

    // Sets the provider testing and gives the ticket of this test.
    Ticket begin(Provider provider);
    // Stores the answer of the ticket's test; false (and nothing changes) when the test was overtaken
    // by a newer test, a clearing or a status set meanwhile.
    bool finish(const Ticket &ticket, KeyTestStatus answer);

    // Sets a status directly (such as the key-required text of a blank save); a running test's answer is then dropped.
    void set(Provider provider, KeyTestStatus status);
    // No status; a running test's answer is then dropped.
    void clear(Provider provider);
    void clearAll();

    std::optional<KeyTestStatus> status(Provider provider) const;
    const std::map<Provider, KeyTestStatus> &all() const { return statuses_; }

private:
    std::map<Provider, KeyTestStatus> statuses_;
    std::map<Provider, std::uint64_t> generations_;
};

} // namespace ww
