/*
 * Asks the X server who owns the compositing selection of the default screen, named _NET_WM_CM_S0
 * for screen 0. A missing connection counts as composited, while a failed reply counts as not
 * composited.
 */
#include "platform/linux/x11/Compositor.h"

#include "platform/linux/x11/X11Connection.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace ww::x11 {

bool compositingManagerRuns()
{
    xcb_connection_t *c = connection();
    _XDisplay *dpy = display();
    if (!c || !dpy)
        return true;
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(dpy));
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom(selection.c_str())), nullptr), &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace ww::x11
