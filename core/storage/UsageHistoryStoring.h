#pragma once

#include "core/storage/UsageEntry.h"

#include <vector>

namespace ww {

// What the usage view of the settings does with the history: read it, remove it, or replace an
// unreadable one with an empty one. Every operation may throw.
class UsageHistoryStoring {
public:
    virtual ~UsageHistoryStoring() = default;

    virtual std::vector<UsageEntry> load() = 0;
    virtual void clear() = 0;
    virtual void reset() = 0;
};

} // namespace ww
