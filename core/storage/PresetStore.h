#pragma once

#include "core/storage/Preset.h"
#include "core/storage/Storage.h"

#include <QUuid>

#include <memory>
#include <mutex>
#include <vector>

namespace ww {

// The presets as one JSON array in the blob "presets.json". Keeps no copy: every operation starts
// from the blob, and a blob that does not decode is never overwritten. Each window makes a store of its
// own over the same file; they share one lock.
class PresetStore final {
public:
    static inline const QString blobName = QStringLiteral("presets.json");

    explicit PresetStore(std::shared_ptr<Storage> storage);

    // An empty list when there is no blob.
    std::vector<Preset> load();
    // Replaces the first preset with the same id in its place, else appends.
    void save(const Preset &preset);
    // Writes the list back even when no preset had that id.
    void remove(const QUuid &id);

private:
    std::shared_ptr<Storage> storage_;
    // The blob's lock, held from the first read to the last write of each operation, so no change is
    // lost, whether the operations run on one store or on two over the same file.
    std::shared_ptr<std::mutex> mutex_;
};

} // namespace ww
