#pragma once

#include "app/ports/GlobalShortcuts.h"

#include <QKeySequence>

namespace ww {

// The key sequence of a shortcut with the key's symbol on the user's (ASCII-capable) layout;
// Command shows as Ctrl, Option as Alt, Control as Meta. Empty for a key this desktop lacks.
QKeySequence shortcutKeySequence(const Shortcut &shortcut);
// As the desktop writes it in menus, e.g. "Ctrl+Shift+]".
QString shortcutDisplayText(const Shortcut &shortcut);

} // namespace ww
