#pragma once

#include "core/correction/Enumerations.h"
#include "core/storage/UsageEntry.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace ww {

struct ProviderUsage {
    std::int64_t requests = 0;
    std::int64_t tokens = 0; // input plus output, an absent count being 0
    std::int64_t durationMs = 0;
    double cost = 0; // US dollars, from the catalog's prices
    // The successful requests and their time: an average time is that of a correction, which a
    // failure's (a rejected key's instant answer, a 60-second timeout) would distort.
    std::int64_t successfulRequests = 0;
    std::int64_t successfulDurationMs = 0;

    friend bool operator==(const ProviderUsage &, const ProviderUsage &) = default;
};

struct UsageStats {
    std::int64_t totalRequests = 0;
    std::int64_t successfulRequests = 0;
    std::int64_t failedRequests = 0;
    std::int64_t totalDurationMs = 0;
    std::int64_t successfulDurationMs = 0;
    std::int64_t totalTokens = 0;
    double estimatedCost = 0;
    std::map<Provider, ProviderUsage> byProvider; // every provider, also for an empty history

    // All zero, with a zero entry for each of the five providers.
    static UsageStats zero();

    friend bool operator==(const UsageStats &, const UsageStats &) = default;
};

namespace UsageReport {

// Totals over the entries at or after `now` minus `days` whole days (all entries without `days`);
// `now` in milliseconds since 1970. Entries later than `now` count.
UsageStats stats(const std::vector<UsageEntry> &entries, std::optional<int> days, double now);

// The header line, then one line per entry in the given order, every field quoted; lines joined
// by "\n" without a final line break.
QString csv(const std::vector<UsageEntry> &entries);

} // namespace UsageReport

} // namespace ww
