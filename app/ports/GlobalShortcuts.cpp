#include "app/ports/GlobalShortcuts.h"

namespace ww {

const ShortcutName &correctSelectionShortcut()
{
    // X key code 35 is the key right of P (the right bracket on U.S. keyboards).
    static const ShortcutName name{QStringLiteral("correctSelection"), Shortcut{35, Qt::ControlModifier | Qt::ShiftModifier}};
    return name;
}

} // namespace ww
