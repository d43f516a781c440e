#include "app/ports/GlobalShortcuts.h"

namespace ww {

const ShortcutName &correctSelectionShortcut()
{
    // X key code 35 is the key right of P (the right bracket on U.S. keyboards).
    static const ShortcutName name{QStringLiteral("correctSelection"), Shortcut{35, Qt::ControlModifier | Qt::ShiftModifier}};
    return name;
}

const ShortcutName &undoCorrectionShortcut()
{
    // X key code 52 is the key left of X (Z on U.S. keyboards). Redo has nothing to redo right after
    // the correction was written, so the key takes nothing from the field meanwhile.
    static const ShortcutName name{QStringLiteral("undoCorrection"), Shortcut{52, Qt::ControlModifier | Qt::ShiftModifier}, false};
    return name;
}

std::optional<Shortcut> undoKeys(const GlobalShortcuts &shortcuts)
{
    const std::optional<Shortcut> keys = shortcuts.shortcut(undoCorrectionShortcut());
    return keys && keys != shortcuts.shortcut(correctSelectionShortcut()) ? keys : std::nullopt;
}

} // namespace ww
