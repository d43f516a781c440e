#include "platform/linux/x11/X11AppActivator.h"

#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/X11Connection.h"

#include <xcb/xcb.h>

#include <csignal>
#include <cerrno>

namespace ww {

namespace {

// The process's topmost managed window, 0 when it has none.
std::uint32_t topmostWindowOf(qint32 pid)
{
    const QList<std::uint32_t> windows = x11::clientWindows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (x11::describeWindow(*window).pid == pid)
            return *window;
    }
    return 0;
}

bool processExists(qint32 pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

} // namespace

bool X11AppActivator::isRunning(qint32 pid) const
{
    return processExists(pid) && topmostWindowOf(pid) != 0;
}

bool X11AppActivator::activate(qint32 pid)
{
    xcb_connection_t *connection = x11::connection();
    const std::uint32_t window = topmostWindowOf(pid);
    if (!connection || window == 0)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = x11::atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // source: a pager, which window managers obey without focus-stealing checks
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, x11::rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    return true;
}

} // namespace ww
