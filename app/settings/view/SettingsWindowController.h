#pragma once

#include "app/services/settings/SettingsStore.h"
#include "app/services/sounds/SoundEvent.h"
#include "app/settings/GeneralViewModel.h"
#include "app/settings/ProvidersViewModel.h"
#include "app/settings/SettingsLocalization.h"
#include "app/settings/UsageViewModel.h"
#include "app/settings/view/ShortcutRecorderFactory.h"
#include "app/updates/AppUpdates.h"

#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace ww {

class SettingsWindow;
class GeneralTab;
class ProvidersTab;
class CorrectionTab;
class SoundTab;
class UsageTab;

// What the composition root hands the settings window when it first builds it.
struct SettingsWindowDependencies {
    SettingsStore &settings;
    std::shared_ptr<KeyStoring> keys;
    std::shared_ptr<CorrectorMaking> correctors;
    std::shared_ptr<OnDeviceAvailability> onDevice;
    std::shared_ptr<LaunchAtLoginControlling> launch;
    std::shared_ptr<UsageHistoryStoring> usage;
    std::shared_ptr<SaveDestinationChoosing> savePanel;
    std::shared_ptr<SoundPlaying> sound;
    // The update controller; null leaves the update section out.
    AppUpdates *updates = nullptr;
    // The shortcut package's recorder; empty leaves the row with its label only.
    ShortcutRecorderFactory shortcutRecorder;
    // Told after keys were saved or the on-device switch changed.
    std::function<void()> onKeysChanged;
    std::function<QString(Provider)> providerName;
    UsageViewModel::Clock now;
    // The folder of the usage history: the Usage tab follows its changes while the window shows.
    // Empty: it is read when the window is shown only.
    QString usageFolder;
};

// Owns the settings window and its three view models for the rest of the run.
class SettingsWindowController final {
public:
    // Builds the models, the window and its tabs, and centres the window; shows nothing.
    SettingsWindowController(SettingsWindowDependencies dependencies, SettingsStrings strings);
    ~SettingsWindowController();

    SettingsWindowController(const SettingsWindowController &) = delete;
    SettingsWindowController &operator=(const SettingsWindowController &) = delete;

    // Brings the window up with fresh data: on-screen key drafts and test results stay, a window
    // shown again after closing starts from the stored keys.
    void show();
    // As show(), with the Providers tab in front.
    void showKeys();
    // Before the program quits: with key drafts not saved, asks as closing the window does; `quit`
    // runs once the drafts are saved or dropped, never when the user keeps the window open.
    void closeBeforeQuit(std::function<void()> quit);
    // A new app language for every tab and the title.
    void apply(SettingsStrings strings);

    SettingsWindow &window() const { return *window_; }
    GeneralViewModel &general() const { return *general_; }
    ProvidersViewModel &providers() const { return *providers_; }
    UsageViewModel &usage() const { return *usage_; }
    SettingsLocalization &localization() const { return *localization_; }

    GeneralTab &generalTab() const { return *generalTab_; }
    ProvidersTab &providersTab() const { return *providersTab_; }
    CorrectionTab &correctionTab() const { return *correctionTab_; }
    SoundTab &soundTab() const { return *soundTab_; }
    UsageTab &usageTab() const { return *usageTab_; }

private:
    void setTabLabels();
    // Closing with key drafts not saved asks first; false keeps the window open for now, and
    // `closedAfterSave` runs when a save the user chose closes it later.
    bool mayCloseWithKeyDrafts(std::function<void()> closedAfterSave);

    void watchUsageFolder();
    // Says while settings changes are not in the settings file.
    void showUnsavedSettings();

    SettingsStore &settings_;
    QString usageFolder_;
    QFileSystemWatcher usageWatcher_;
    QTimer usageChanged_; // one re-read for the several changes of one atomic write
    std::unique_ptr<SettingsWindow> window_;
    std::unique_ptr<GeneralViewModel> general_;
    std::unique_ptr<ProvidersViewModel> providers_;
    std::unique_ptr<UsageViewModel> usage_;
    std::unique_ptr<SettingsLocalization> localization_;
    GeneralTab *generalTab_;
    ProvidersTab *providersTab_;
    CorrectionTab *correctionTab_;
    SoundTab *soundTab_;
    UsageTab *usageTab_;
};

} // namespace ww
