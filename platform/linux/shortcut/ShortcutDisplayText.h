#pragma once

#include "app/ports/GlobalShortcuts.h"

#include <QKeySequence>

namespace ww {

// The key sequence of a shortcut with the key's symbol on the user's (ASCII-capable) layout.
// Empty for a key that has no symbol.
QKeySequence shortcutKeySequence(const Shortcut &shortcut);
// As the desktop writes it in menus, e.g. "Ctrl+Shift+]".
QString shortcutDisplayText(const Shortcut &shortcut);

} // namespace ww
