#pragma once

#include "app/services/localization/Localizer.h"
#include "app/ports/AccessibilityTrusting.h"
#include "app/ports/GlobalShortcuts.h"
#include "app/ports/LaunchAtLoginControlling.h"
#include "app/settings/SaveDestinationChoosing.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace ww {

// The desktop's pieces that only the windows use, beside the program's shared services: each is
// made for the window that asks for it.
struct WindowServices {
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
