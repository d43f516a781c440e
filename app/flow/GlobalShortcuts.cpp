/*
 * Builds the shortcut's name on first call; later calls share it.
 */
#include "app/flow/GlobalShortcuts.h"

namespace ww {

const ShortcutName &correctSelection()
{
    static const ShortcutName name{QStringLiteral("correctSelection"), Shortcut{30, carbon::command | carbon::shift}};
    return name;
}

} // namespace ww
