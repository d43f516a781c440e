/*
 * Reads the properties that clients and the window manager publish on windows, and turns them into
 * owners, a window list and a check of the focus. An absent property becomes a missing field or an
 * empty answer rather than an error. Nothing is kept here between calls, so two calls in a row may
 * see different windows in front.
 */
#include "platform/linux/x11/FrontmostWindow.h"

#include "platform/linux/x11/X11Connection.h"

#include <xcb/xcb.h>

#include <cstring>

namespace ww::x11 {

namespace {

std::optional<std::uint32_t> cardinal(std::uint32_t window, const char *property, std::uint32_t type)
{
    const QByteArray value = windowProperty(window, atom(property), type, 4);
    // A value of another size, as an absent property gives, is no number.
    if (value.size() != 4)
        return std::nullopt;
    std::uint32_t number = 0;
    std::memcpy(&number, value.constData(), 4);
    return number;
}

QString text(std::uint32_t window, const char *property)
{
    return QString::fromUtf8(windowProperty(window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 4096));
}

} // namespace

WindowOwner describeWindow(std::uint32_t window)
{
    WindowOwner owner;
    owner.window = window;
    if (const std::optional<std::uint32_t> pid = cardinal(window, "_NET_WM_PID", XCB_ATOM_CARDINAL); pid && *pid > 0)
        owner.pid = static_cast<qint32>(*pid);
    // WM_CLASS holds two strings, each ended by a zero byte: "xterm\0XTerm\0" splits into xterm,
    // XTerm and an empty rest. `value` gives an empty array where a part is absent.
    const QList<QByteArray> wmClass = windowProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 4096).split('\0');
    owner.wmInstance = QString::fromLocal8Bit(wmClass.value(0));
    owner.wmClass = QString::fromLocal8Bit(wmClass.value(1));
    owner.appId = text(window, "_GTK_APPLICATION_ID");
    if (owner.appId.isEmpty())
        owner.appId = text(window, "_KDE_NET_WM_DESKTOP_FILE");
    if (owner.appId.isEmpty())
        owner.appId = owner.wmClass;
    return owner;
}

std::optional<WindowOwner> frontmostWindow()
{
    const std::uint32_t root = rootWindow();
    if (root == 0)
        return std::nullopt;
    const std::optional<std::uint32_t> active = cardinal(root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    if (!active || *active == XCB_WINDOW_NONE)
        return std::nullopt;
    return describeWindow(*active);
}

QList<std::uint32_t> clientWindows()
{
    const QByteArray value = windowProperty(rootWindow(), atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 1 << 20);
    // Each window id takes 4 bytes, so 12 bytes make 3 ids.
    QList<std::uint32_t> windows(value.size() / 4);
    if (!windows.isEmpty())
        std::memcpy(windows.data(), value.constData(), static_cast<std::size_t>(windows.size()) * 4);
    return windows;
}

// With the focus on pid 100: if the active window is of pid 100, the result is 100; if it is of
// pid 200 and a listed window is of pid 100, nothing; if no listed window is of pid 100, again
// 100.
std::optional<qint32> focusInFront(std::optional<qint32> focusedPid)
{
    if (!focusedPid)
        return std::nullopt;
    if (const std::optional<WindowOwner> front = frontmostWindow(); front && front->pid == focusedPid)
        return focusedPid;
    // Only each window's _NET_WM_PID: the rest of what describes it is not asked for.
    for (const std::uint32_t window : clientWindows()) {
        if (cardinal(window, "_NET_WM_PID", XCB_ATOM_CARDINAL) == static_cast<std::uint32_t>(*focusedPid))
            return std::nullopt;
    }
    return focusedPid;
}

} // namespace ww::x11
