/*
 * Keeps one test status per provider and accepts a late answer only if nothing has overtaken its
 * test. Beginning, setting and clearing raise the provider's generation, and a ticket carries the
 * value from its own start.
 */
#include "app/services/keys/KeyTestStatuses.h"

namespace ww {

KeyTestStatuses::Ticket KeyTestStatuses::begin(Provider provider)
{
    statuses_.insert_or_assign(provider, KeyTestStatus::testing());
    return {provider, ++generations_[provider]};
}

bool KeyTestStatuses::finish(const Ticket &ticket, KeyTestStatus answer)
{
    const auto status = statuses_.find(ticket.provider);
    // A second begin moves the generation from 1 to 2, so ticket 1 no longer matches. Storing an
    // answer does not raise it; the testing check therefore stops a ticket from being used again.
    if (generations_[ticket.provider] != ticket.generation || status == statuses_.end()
        || status->second != KeyTestStatus::testing())
        return false;
    status->second = std::move(answer);
    return true;
}

void KeyTestStatuses::set(Provider provider, KeyTestStatus status)
{
    ++generations_[provider];
    statuses_.insert_or_assign(provider, std::move(status));
}

void KeyTestStatuses::clear(Provider provider)
{
    ++generations_[provider];
    statuses_.erase(provider);
}

void KeyTestStatuses::clearAll()
{
    // Raised, not erased: counting from 1 again would let an old ticket match a new test.
    for (auto &[provider, generation] : generations_)
        ++generation;
    statuses_.clear();
}

std::optional<KeyTestStatus> KeyTestStatuses::status(Provider provider) const
{
    const auto status = statuses_.find(provider);
    if (status == statuses_.end())
        return std::nullopt;
    return status->second;
}

} // namespace ww
