/*
 * Keeps usage entries in a vector, with `exists` telling whether there is a history at all.
 * Clearing ends with none and resetting with an empty one; load() gives an empty list for both.
 */
#pragma once

#include "core/storage/UsageHistoryStoring.h"

#include <stdexcept>
#include <vector>

namespace ww::test {

// A usage history in memory; each `…Fails` flag makes that operation throw.
class FakeUsageHistory : public UsageHistoryStoring {
public:
    std::vector<UsageEntry> entries;
    bool exists = true;
    bool loadFails = false;
    bool clearFails = false;
    bool resetFails = false;
    int loads = 0;

    std::vector<UsageEntry> load() override
    {
        // Counted before the failure, so failed loads are included.
        ++loads;
        if (loadFails)
            throw std::runtime_error("unreadable");
        return exists ? entries : std::vector<UsageEntry>{};
    }
    void clear() override
    {
        if (clearFails)
            throw std::runtime_error("cannot remove");
        entries.clear();
        exists = false;
        // Either way of emptying the history also makes it readable again; a failed one changes
        // nothing.
        loadFails = false;
    }
    void reset() override
    {
        if (resetFails)
            throw std::runtime_error("cannot write");
        entries.clear();
        exists = true;
        loadFails = false;
    }
};

} // namespace ww::test
