#pragma once

#include "core/storage/Storage.h"
#include "core/storage/UsageHistoryStoring.h"
#include "core/storage/UsageEntry.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace ww {

// The newest entries, oldest first, as one JSON array in the blob "usage-history.json".
// Every operation starts from the blob; one that does not decode is only replaced by reset() or
// removed by clear(). The program makes several stores over the same file; they share one lock.
class UsageStore final : public UsageHistoryStoring {
public:
    static constexpr std::size_t maxEntries = 1000;
    static inline const QString blobName = QStringLiteral("usage-history.json");

    explicit UsageStore(std::shared_ptr<Storage> storage);

    // An empty list when there is no blob.
    std::vector<UsageEntry> load() override;
    // Appends, then drops the oldest beyond maxEntries.
    void record(const UsageEntry &entry);
    // Puts `amended` in the place of the newest entry equal to `recorded`; with none (the history was
    // cleared meanwhile) nothing is written.
    void amend(const UsageEntry &recorded, const UsageEntry &amended);
    // Removes the blob.
    void clear() override;
    // Writes an empty list without reading the old blob.
    void reset() override;

private:
    std::shared_ptr<Storage> storage_;
    // The blob's lock, held for the whole of each operation, so two records never lose an entry,
    // whether they run on one store or on two over the same file.
    std::shared_ptr<std::mutex> mutex_;
};

} // namespace ww
