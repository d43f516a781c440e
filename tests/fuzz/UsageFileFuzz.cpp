// Any bytes as "usage-history.json": decoded or refused with a plain message; a history that loads is
// written back whole by the next record and reads back with the entry appended, the newest 1,000 kept.
#include "core/storage/UsageStore.h"
#include "tests/fuzz/StoredListFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ww::fuzz::checkStoredFile<ww::UsageStore>(
        data, size, QStringLiteral("usage-history.json"), [](ww::UsageStore &store, std::vector<ww::UsageEntry> entries) {
            const ww::UsageEntry added{1740819907250.5, ww::Provider::anthropic, QStringLiteral("claude/x"), 12, std::nullopt,
                                       340, false, QStringLiteral("Request failed (HTTP 500)."), ww::WritingStyle::formal,
                                       std::nullopt, 0, std::nullopt};
            store.record(added);
            entries.push_back(added);
            if (entries.size() > ww::UsageStore::maxEntries)
                entries.erase(entries.begin(), entries.end() - ww::UsageStore::maxEntries);
            return entries;
        });
    return 0;
}
