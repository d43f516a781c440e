#pragma once

namespace ww {

// What of the session the setup and the help tell the user: whether the desktop shows the program's
// tray icon, and whether it is a Wayland session, where the desktop rather than the program hears
// the global shortcut in most applications.
struct DesktopSession {
    bool tray = true;
    bool wayland = false;

    friend bool operator==(const DesktopSession &, const DesktopSession &) = default;
};

} // namespace ww
