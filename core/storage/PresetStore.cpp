/*
 * Turns presets into JSON objects and back, and changes the stored list by rewriting it whole. A
 * change runs under the blob's lock: the list is loaded, edited in memory and saved, so an
 * exception from loading leaves before anything is written. The codec's two halves must agree on
 * keys.
 */
#include "core/storage/PresetStore.h"

#include "core/storage/BlobLock.h"
#include "core/storage/JsonList.h"

#include <algorithm>

namespace ww {

template <>
struct JsonCodec<Preset> {
    static Json encode(const Preset &preset)
    {
        Json object = Json::object();
        object["id"] = json::uuidValue(preset.id);
        object["name"] = json::textValue(preset.name);
        object["style"] = json::textValue(rawValue(preset.style));
        object["customRules"] = json::textValue(preset.customRules);
        object["language"] = json::textValue(rawValue(preset.language));
        object["createdAt"] = json::dateValue(preset.createdAt);
        object["updatedAt"] = json::dateValue(preset.updatedAt);
        return object;
    }

    static Preset decode(const json::ObjectReader &reader)
    {
        // Filled by position, in the order Preset declares its fields. Swapping name with
        // customRules, or createdAt with updatedAt, would still compile.
        return Preset{
            reader.uuid("id"),
            reader.string("name"),
            reader.enumeration<WritingStyle>("style"),
            reader.string("customRules"),
            reader.enumeration<LanguagePreference>("language"),
            reader.date("createdAt"),
            reader.date("updatedAt"),
        };
    }
};

// The parameter is already moved from when the lock is looked up, so the lookup goes through
// storage_, which is declared before mutex_ and thus initialized first.
PresetStore::PresetStore(std::shared_ptr<Storage> storage)
    : storage_(std::move(storage)), mutex_(blobLock(storage_->blobLocation(blobName)))
{
}

std::vector<Preset> PresetStore::load()
{
    const std::scoped_lock lock(*mutex_);
    return loadList<Preset>(*storage_, blobName);
}

void PresetStore::save(const Preset &preset)
{
    const std::scoped_lock lock(*mutex_);
    // Not load(): it would lock the same non-recursive mutex again.
    std::vector<Preset> presets = loadList<Preset>(*storage_, blobName);
    const auto same = std::find_if(presets.begin(), presets.end(), [&](const Preset &p) { return p.id == preset.id; });
    if (same != presets.end())
        *same = preset;
    else
        presets.push_back(preset);
    saveList(*storage_, presets, blobName);
}

void PresetStore::remove(const QUuid &id)
{
    const std::scoped_lock lock(*mutex_);
    std::vector<Preset> presets = loadList<Preset>(*storage_, blobName);
    std::erase_if(presets, [&](const Preset &p) { return p.id == id; });
    saveList(*storage_, presets, blobName);
}

} // namespace ww
