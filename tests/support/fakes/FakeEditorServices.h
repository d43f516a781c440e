/*
 * In-memory services that keep what they are given in public fields, which a test sets beforehand
 * and reads afterwards. They share no state with one another. Those that can fail have switches,
 * checked before anything is changed, so a failing call throws std::runtime_error and leaves the
 * stored data as it was. A switch stays on until the test turns it off.
 */
#pragma once

// Small recording doubles of the editor window's services.
#include "app/services/correction/UsageRecording.h"
#include "app/services/ondevice/OnDeviceAvailability.h"
#include "app/services/settings/SettingsStore.h"
#include "app/services/sounds/SoundEvent.h"
#include "app/ports/ClipboardWriting.h"
#include "app/editor/PresetStoring.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace ww::test {

class FakeSound final : public SoundPlaying {
public:
    std::vector<SoundEvent> played;
    void play(SoundEvent event) override { played.push_back(event); }
};

class FakeClipboard final : public ClipboardWriting {
public:
    std::vector<QString> written;
    void write(const QString &text) override { written.push_back(text); }
};

class FakeUsage final : public UsageRecording {
public:
    std::vector<UsageEntry> entries;
    bool fails = false;
    void record(const UsageEntry &entry) override
    {
        if (fails)
            throw std::runtime_error("usage file not writable");
        entries.push_back(entry);
    }
    void amend(const UsageEntry &recorded, const UsageEntry &amended) override
    {
        if (fails)
            throw std::runtime_error("usage file not writable");
        // Searched from the newest entry back, so of several equal entries the last one recorded
        // is replaced: with A, B, A stored, amending A to C leaves A, B, C. When no entry equals
        // `recorded`, nothing changes and nothing is thrown.
        const auto found = std::find(entries.rbegin(), entries.rend(), recorded);
        if (found != entries.rend())
            *found = amended;
    }
};

class FakeOnDevice final : public OnDeviceAvailability {
public:
    // Starts as unavailable, so a test that needs the on-device model has to set another status
    // first.
    OnDeviceStatus current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::deviceNotEligible);
    QString serverAddress = QStringLiteral("http://127.0.0.1:11434/v1");
    // Counts calls of status(), not of address(); mutable because status() is const.
    mutable int reads = 0;
    QString address() const override { return serverAddress; }
    OnDeviceStatus status() const override
    {
        ++reads;
        return current;
    }
};

// Presets in memory; each switch makes that operation throw.
class FakePresets final : public PresetStoring {
public:
    std::vector<Preset> stored;
    bool loadFails = false;
    bool saveFails = false;
    bool removeFails = false;

    std::vector<Preset> load() override
    {
        if (loadFails)
            throw std::runtime_error("presets unreadable");
        return stored;
    }
    void save(const Preset &preset) override
    {
        if (saveFails)
            throw std::runtime_error("presets not writable");
        // Matched by id alone. A known preset is overwritten where it stands, so the order is
        // kept; a new one goes to the end. Saving id 1 again into the list 1, 2 leaves 1, 2 with
        // the new contents in first place.
        const auto same = std::find_if(stored.begin(), stored.end(), [&](const Preset &p) { return p.id == preset.id; });
        if (same != stored.end())
            *same = preset;
        else
            stored.push_back(preset);
    }
    void remove(const QUuid &id) override
    {
        if (removeFails)
            throw std::runtime_error("presets not writable");
        // An id that is not stored removes nothing and is not an error.
        std::erase_if(stored, [&](const Preset &p) { return p.id == id; });
    }
};

// The settings the editor window and the hotkey flow read, as plain fields.
class FakeMainSettings final : public MainSettings {
public:
    // The model, style and rules can also be changed through the setters below; the other settings
    // change only when a test assigns the field. Either way the next read sees the new value.
    QString storedModel = QStringLiteral("gpt-5.4-mini");
    WritingStyle storedStyle = WritingStyle::grammar;
    QString storedRules;
    bool storedOnDevice = false;
    bool storedAutoPaste = true;
    bool storedKeepOnClipboard = true;
    IndicatorStyle storedIndicatorStyle = IndicatorStyle::pill;

    QString model() const override { return storedModel; }
    WritingStyle style() const override { return storedStyle; }
    QString customRules() const override { return storedRules; }
    bool autoPaste() const override { return storedAutoPaste; }
    bool keepCorrectionOnClipboard() const override { return storedKeepOnClipboard; }
    IndicatorStyle indicatorStyle() const override { return storedIndicatorStyle; }
    bool onDeviceEnabled() const override { return storedOnDevice; }
    void setModel(const QString &model) override { storedModel = model; }
    void setStyle(WritingStyle style) override { storedStyle = style; }
    void setCustomRules(const QString &rules) override { storedRules = rules; }
};

} // namespace ww::test
