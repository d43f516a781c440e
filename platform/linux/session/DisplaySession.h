#pragma once

#include <QProcessEnvironment>

namespace ww {

// The kind of display session the desktop runs. In a Wayland session the program itself still runs
// as an X11 client through XWayland; what changes is what it can reach in other applications.
enum class DisplaySession { x11, wayland };

// From the environment: a Wayland session when XDG_SESSION_TYPE says "wayland" or WAYLAND_DISPLAY is
// set, else X11.
DisplaySession currentDisplaySession(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

} // namespace ww
