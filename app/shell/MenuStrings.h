#pragma once

#include "app/services/localization/Localizer.h"

#include <QString>

#include <functional>

namespace ww {

// The status menu's texts in one language.
struct MenuStrings {
    explicit MenuStrings(const Localizer &localizer);

    std::function<QString(const QString &shortcut)> shortcut; // "menu.shortcut", formatted at each call
    QString shortcutNotSet;
    QString open;
    QString otherInstance;
    QString settings;
    QString help;
    QString quit;
    QString checkForUpdates;
};

} // namespace ww
