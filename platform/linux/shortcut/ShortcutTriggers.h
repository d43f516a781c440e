#pragma once

#include "app/ports/GlobalShortcuts.h"

#include <QString>

#include <optional>

namespace ww {

// A shortcut as other parts of the desktop write it, from the key's symbol on the user's
// (ASCII-capable) layout; nothing for a key this desktop lacks.
// The trigger in the form the portal takes, e.g. "CTRL+SHIFT+bracketright".
std::optional<QString> portalTrigger(const Shortcut &shortcut);
// A GTK accelerator as GNOME's keyboard settings store it, e.g. "<Control><Shift>bracketright".
std::optional<QString> gtkAccelerator(const Shortcut &shortcut);

} // namespace ww
