#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace ww::x11 {

// What the desktop says about a top-level window.
struct WindowOwner {
    std::uint32_t window = 0;
    std::optional<qint32> pid;  // _NET_WM_PID; absent for clients that do not set it
    QString appId;              // _GTK_APPLICATION_ID, else _KDE_NET_WM_DESKTOP_FILE, else the WM_CLASS class
    QString wmInstance;         // WM_CLASS, first part
    QString wmClass;            // WM_CLASS, second part
};

WindowOwner describeWindow(std::uint32_t window);

// The window the window manager names in _NET_ACTIVE_WINDOW; nothing without an X server, a window
// manager or an active window.
std::optional<WindowOwner> frontmostWindow();

// The managed windows from bottom to top (_NET_CLIENT_LIST_STACKING).
QList<std::uint32_t> clientWindows();

// `focusedPid`, the process accessibility says has the focus, unless this X server shows windows of
// that process and none of them is the active one: a toolkit tells that its field lost the focus only
// a while after its window went behind, or never. A process with no window here (a native Wayland
// window) keeps its focus.
std::optional<qint32> focusInFront(std::optional<qint32> focusedPid);

} // namespace ww::x11
