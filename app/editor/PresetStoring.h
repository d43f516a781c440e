#pragma once

#include "core/storage/Preset.h"
#include "core/storage/PresetStore.h"

#include <QUuid>

#include <memory>
#include <vector>

namespace ww {

// The saved presets as the editor window reaches them; every failure is thrown.
class PresetStoring {
public:
    virtual ~PresetStoring() = default;
    virtual std::vector<Preset> load() = 0;
    // Inserts, or replaces the preset with the same id.
    virtual void save(const Preset &preset) = 0;
    virtual void remove(const QUuid &id) = 0;
};

// The presets file as a PresetStoring.
class PresetStoreFile final : public PresetStoring {
public:
    explicit PresetStoreFile(std::shared_ptr<PresetStore> store) : store_(std::move(store)) {}
    std::vector<Preset> load() override { return store_->load(); }
    void save(const Preset &preset) override { store_->save(preset); }
    void remove(const QUuid &id) override { store_->remove(id); }

private:
    std::shared_ptr<PresetStore> store_;
};

} // namespace ww
