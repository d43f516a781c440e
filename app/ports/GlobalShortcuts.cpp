#include "app/ports/GlobalShortcuts.h"

namespace ww {

const ShortcutName &correctSelectionShortcut()
{
    // Key code 30 is the key right of P (the right bracket on ANSI keyboards).
    static const ShortcutName name{QStringLiteral("correctSelection"), Shortcut{30, modifierFlag::command | modifierFlag::shift}};
    return name;
}

} // namespace ww
