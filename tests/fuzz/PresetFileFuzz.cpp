// Any bytes as "presets.json": decoded or refused with a plain message; a list that loads is written
// back whole by the next save and reads back the same with the saved preset appended.
#include "core/storage/PresetStore.h"
#include "tests/fuzz/StoredListFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ww::fuzz::checkStoredFile<ww::PresetStore>(
        data, size, QStringLiteral("presets.json"), [](ww::PresetStore &store, std::vector<ww::Preset> presets) {
            // An id no stored preset has, so the save appends.
            QUuid id = QUuid::createUuid();
            while (std::any_of(presets.begin(), presets.end(), [&](const ww::Preset &p) { return p.id == id; }))
                id = QUuid::createUuid();
            const ww::Preset added{id, QStringLiteral("Mail/Letters"), ww::WritingStyle::concise, QString(),
                                   ww::LanguagePreference::fr, 1700000000000.5, 1700000000000};
            store.save(added);
            presets.push_back(added);
            return presets;
        });
    return 0;
}
