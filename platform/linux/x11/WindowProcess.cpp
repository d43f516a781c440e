#include "platform/linux/x11/WindowProcess.h"

#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/X11Connection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace ww::x11 {

namespace {

std::optional<qint32> ownPid(std::uint32_t window)
{
    const QByteArray value = windowProperty(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 4);
    if (value.size() != 4)
        return std::nullopt;
    std::uint32_t pid = 0;
    std::memcpy(&pid, value.constData(), 4);
    return pid > 0 ? std::optional(static_cast<qint32>(pid)) : std::nullopt;
}

} // namespace

std::optional<qint32> processOfWindow(std::uint32_t window)
{
    xcb_connection_t *c = connection();
    if (!c || window == XCB_WINDOW_NONE)
        return std::nullopt;
    if (const std::optional<qint32> pid = ownPid(window))
        return pid;
    // Every resource a client makes carries the client's base in its upper bits.
    const std::uint32_t clientMask = ~xcb_get_setup(c)->resource_id_mask;
    for (const std::uint32_t managed : clientWindows()) {
        if ((managed & clientMask) == (window & clientMask)) {
            if (const std::optional<qint32> pid = ownPid(managed))
                return pid;
        }
    }
    return std::nullopt;
}

QList<std::uint32_t> keyboardWindows()
{
    QList<std::uint32_t> windows;
    xcb_connection_t *c = connection();
    if (!c)
        return windows;
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    // PointerRoot: the keys go where the pointer is, to no one window.
    if (focus && focus->focus != XCB_WINDOW_NONE && focus->focus != XCB_INPUT_FOCUS_POINTER_ROOT
        && focus->focus != rootWindow())
        windows.append(focus->focus);
    if (const std::optional<WindowOwner> active = frontmostWindow(); active && !windows.contains(active->window))
        windows.append(active->window);
    return windows;
}

bool isOwnWindow(std::uint32_t window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_setup_t *setup = xcb_get_setup(c);
    const std::uint32_t clientMask = ~setup->resource_id_mask;
    return (window & clientMask) == (setup->resource_id_base & clientMask);
}

std::optional<qint32> clipboardOwnerProcess(bool primary)
{
    xcb_connection_t *c = connection();
    if (!c)
        return std::nullopt;
    const std::uint32_t selection = primary ? std::uint32_t{XCB_ATOM_PRIMARY} : atom("CLIPBOARD");
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
    return owner ? processOfWindow(owner->owner) : std::nullopt;
}

} // namespace ww::x11
