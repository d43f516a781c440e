/*
 * Opens a short-lived second connection to the same display, asks the selection's owner for its
 * TARGETS from a window made there, and waits for the reply until the deadline. Only silence, or a
 * connection lost while waiting, gives false: with no display, no probe connection or no owner
 * found there is nothing to wait for, so the answer is true.
 */
#include "platform/linux/x11/SelectionOwnerProbe.h"

#include "platform/linux/x11/X11Connection.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace ww::x11 {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

std::uint32_t internAtom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

// Closing the connection on every return path also makes the server destroy the probe window.
struct Connection {
    xcb_connection_t *handle;
    ~Connection() { xcb_disconnect(handle); }
};

} // namespace

bool selectionOwnerAnswers(Selection selection, std::chrono::milliseconds timeout)
{
    _XDisplay *ours = display();
    if (!ours)
        return true;
    const Connection probe{xcb_connect(XDisplayString(ours), nullptr)};
    if (xcb_connection_has_error(probe.handle))
        return true;
    xcb_connection_t *c = probe.handle;
    const std::uint32_t selectionAtom = selection == Selection::clipboard ? internAtom(c, "CLIPBOARD") : std::uint32_t{XCB_ATOM_PRIMARY};
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selectionAtom), nullptr), &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return true;

    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t requestor = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::uint32_t property = internAtom(c, "WORDWARDEN_PROBE");
    xcb_convert_selection(c, requestor, selectionAtom, internAtom(c, "TARGETS"), property, XCB_CURRENT_TIME);
    xcb_flush(c);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Events may already sit in xcb's queue, read along with earlier replies, so the queue is
        // emptied before the socket is polled; polling first could wait for data that has already
        // come.
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            // A refusal counts as an answer too, since it shows the owner responds.
            const bool answered = (event->response_type & ~0x80) == XCB_SELECTION_NOTIFY;
            std::free(event);
            if (answered)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(c))
            return false;
        // With a timeout of 500 ms, an unrelated event after 200 ms leads to another wait of at
        // most 300 ms.
        pollfd descriptor{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(left.count()));
    }
}

} // namespace ww::x11
