#pragma once

#include <QString>

#include <optional>

namespace ww::x11 {

// The primary selection as the compositor of a Wayland session hands a native window's selection to
// its X clients: the text, when the owner is none of the X clients' windows (it is then the
// compositor's own bridge). Nothing when no one owns it, an XWayland application or this program
// does (that text is not the native window's selection), or it holds no text.
std::optional<QString> waylandPrimarySelection();

} // namespace ww::x11
