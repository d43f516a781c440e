#pragma once

#include "app/flow/correction/CorrectorMaking.h"
#include "app/flow/correction/LiveCorrectorFactory.h"
#include "app/flow/localization/Localizer.h"
#include "app/flow/ondevice/OnDeviceAvailability.h"
#include "app/flow/sounds/SoundService.h"
#include "app/ports/AccessibilityTrusting.h"
#include "app/ports/ClipboardWriting.h"
#include "app/ports/GlobalShortcuts.h"
#include "app/ports/LaunchAtLoginControlling.h"
#include "app/ports/SecretItemStore.h"
#include "app/settings/SaveDestinationChoosing.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace ww {

// What the window builders make each window's services from. Each is called for every window that
// needs the object, so each window has its own store, corrector factory and sound service, all over
// the same keychain item, data folder and settings.
struct WindowServices {
    // The keyring a window's key store works on: the program's one.
    std::function<std::shared_ptr<SecretItemStore>()> keychain;
    std::function<std::shared_ptr<CorrectorMaking>(LiveCorrectorFactory::LanguageSource)> correctors =
        [](LiveCorrectorFactory::LanguageSource language) { return std::make_shared<LiveCorrectorFactory>(std::move(language)); };
    std::function<std::shared_ptr<OnDeviceAvailability>()> onDevice;
    SoundService::PlayerFactory soundPlayers = &SoundService::defaultPlayerFactory;
    // The clipboard a window writes to: the program's one.
    std::function<std::shared_ptr<ClipboardWriting>()> clipboard;
    // The folder of the usage history and the presets.
    QString dataDirectory;
    std::function<std::shared_ptr<LaunchAtLoginControlling>()> launchAtLogin;
    // The save dialog of the usage export, given its file-type name in the language of the moment.
    std::function<std::shared_ptr<SaveDestinationChoosing>(std::function<QString()> fileTypeName)> savePanel;
    std::function<std::shared_ptr<AccessibilityTrusting>()> accessibilityTrust;
    std::function<void()> openAccessibilitySettings;
    // The global-shortcut package's recorder for the settings window, with the texts of a language;
    // empty leaves the shortcut row with its label only.
    std::function<QWidget *(GlobalShortcuts &package, QWidget *parent, const Localizer &localizer)> makeShortcutRecorder;
    std::function<void(QWidget *recorder, const Localizer &localizer)> restringShortcutRecorder;
};

} // namespace ww
