/*
 * Looks the status menu's texts up once, in one language, so a language change needs a new object.
 */
#include "app/shell/MenuStrings.h"

namespace ww {

// The lambda holds its own copy of the localizer and can format after the constructor's argument
// is gone.
MenuStrings::MenuStrings(const Localizer &localizer)
    : shortcut([localizer](const QString &text) { return localizer.format(QStringLiteral("menu.shortcut"), {text}); }),
      shortcutNotSet(localizer.text(QStringLiteral("menu.shortcutNotSet"))),
      open(localizer.text(QStringLiteral("menu.open"))),
      otherInstance(localizer.text(QStringLiteral("menu.otherInstance"))),
      settings(localizer.text(QStringLiteral("common.settings"))),
      help(localizer.text(QStringLiteral("common.help"))),
      quit(localizer.text(QStringLiteral("common.quit"))),
      checkForUpdates(localizer.text(QStringLiteral("menu.checkForUpdates")))
{
}

} // namespace ww
