/*
 * Keeps a bounded usage history as a JSON list that is rewritten whole on each change. Recording
 * and amending load the list, edit it and save it under one lock; clearing and resetting skip the
 * load, so they also work on a blob that cannot be decoded. The codec maps one entry to a JSON
 * object and back, with absent optionals as missing keys.
 */
#include "core/storage/UsageStore.h"

#include "core/storage/BlobLock.h"
#include "core/storage/JsonList.h"

#include <algorithm>

namespace ww {

template <>
struct JsonCodec<UsageEntry> {
    static Json encode(const UsageEntry &entry)
    {
        Json object = Json::object();
        object["timestamp"] = json::dateValue(entry.timestamp);
        object["provider"] = json::textValue(rawValue(entry.provider));
        object["model"] = json::textValue(entry.model);
        // Absent values are left out, never written as null.
        if (entry.inputTokens)
            object["inputTokens"] = *entry.inputTokens;
        if (entry.outputTokens)
            object["outputTokens"] = *entry.outputTokens;
        object["durationMs"] = entry.durationMs;
        object["success"] = entry.success;
        if (entry.error)
            object["error"] = json::textValue(*entry.error);
        if (entry.style)
            object["style"] = json::textValue(rawValue(*entry.style));
        if (entry.language)
            object["language"] = json::textValue(rawValue(*entry.language));
        if (entry.detectedEdits)
            object["detectedEdits"] = *entry.detectedEdits;
        if (entry.acceptedEdits)
            object["acceptedEdits"] = *entry.acceptedEdits;
        return object;
    }

    static UsageEntry decode(const json::ObjectReader &reader)
    {
        // Positional, in the field order of UsageEntry: neighbours of the same type, such as the
        // two token counts, could be swapped without a compile error. The optional readers match
        // the keys encode may omit.
        return UsageEntry{
            reader.date("timestamp"),
            reader.enumeration<Provider>("provider"),
            reader.string("model"),
            reader.optionalInteger("inputTokens"),
            reader.optionalInteger("outputTokens"),
            reader.integer("durationMs"),
            reader.boolean("success"),
            reader.optionalString("error"),
            reader.optionalEnumeration<WritingStyle>("style"),
            reader.optionalEnumeration<DetectedLanguage>("language"),
            reader.optionalInteger("detectedEdits"),
            reader.optionalInteger("acceptedEdits"),
        };
    }
};

// The lock is found through storage_, initialized before mutex_, since the parameter has been
// moved from.
UsageStore::UsageStore(std::shared_ptr<Storage> storage)
    : storage_(std::move(storage)), mutex_(blobLock(storage_->blobLocation(blobName)))
{
}

std::vector<UsageEntry> UsageStore::load()
{
    const std::scoped_lock lock(*mutex_);
    return loadList<UsageEntry>(*storage_, blobName);
}

void UsageStore::record(const UsageEntry &entry)
{
    const std::scoped_lock lock(*mutex_);
    std::vector<UsageEntry> entries = loadList<UsageEntry>(*storage_, blobName);
    entries.push_back(entry);
    // Trims to the limit however long the loaded list was: 1,200 stored entries plus the new one
    // make 1,201, and the first 201 go.
    if (entries.size() > maxEntries)
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(maxEntries));
    saveList(*storage_, entries, blobName);
}

void UsageStore::amend(const UsageEntry &recorded, const UsageEntry &amended)
{
    const std::scoped_lock lock(*mutex_);
    std::vector<UsageEntry> entries = loadList<UsageEntry>(*storage_, blobName);
    // Searches from the back, so among identical entries the last one is changed. Equality covers
    // every field, so the caller must pass the entry exactly as it was recorded.
    const auto found = std::find(entries.rbegin(), entries.rend(), recorded);
    if (found == entries.rend())
        return;
    *found = amended;
    saveList(*storage_, entries, blobName);
}

void UsageStore::clear()
{
    const std::scoped_lock lock(*mutex_);
    // The lock matters without a read too: a removal between another store's load and save would
    // be undone when that save wrote the old entries back.
    storage_->remove(blobName);
}

void UsageStore::reset()
{
    const std::scoped_lock lock(*mutex_);
    // Leaves a blob holding an empty list, where clear() leaves none; load() returns an empty list
    // after either.
    saveList(*storage_, std::vector<UsageEntry>{}, blobName);
}

} // namespace ww
