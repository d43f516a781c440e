#pragma once

#include "app/ports/TargetApp.h"

#include <QString>

#include <optional>

namespace ww::x11 {

// The primary selection while a window of the target's process holds it: the words selected
// there. Nothing when another client holds it, or it holds no text.
std::optional<QString> targetPrimarySelection(const TargetApp &app);

// The primary selection as the compositor of a Wayland session hands a native window's selection to
// its X clients: the text, when the owner is none of the X clients' windows (it is then the
// compositor's own bridge). Nothing when no one owns it, an XWayland application or this program
// does (that text is not the native window's selection), or it holds no text.
std::optional<QString> waylandPrimarySelection();

} // namespace ww::x11
