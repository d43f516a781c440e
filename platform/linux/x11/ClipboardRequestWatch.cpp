/*
 * Filters the native events of Qt's X connection and, for selection requests, keeps two separate
 * tallies per client: a one-second rate that covers every request, and a count of content requests
 * that `requestsBy` reports. The rate is checked first, so a refused request reaches neither the
 * count nor Qt. `reset` clears the count and the known processes but leaves the rates as they are.
 */
#include "platform/linux/x11/ClipboardRequestWatch.h"

#include "platform/linux/x11/WindowProcess.h"
#include "platform/linux/x11/X11Connection.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

namespace ww::x11 {

namespace {

// Answers the request as refused: no property holds the contents.
void refuse(const xcb_selection_request_event_t &request)
{
    xcb_connection_t *c = connection();
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = XCB_NONE;
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
    xcb_flush(c);
}

} // namespace

ClipboardRequestWatch::ClipboardRequestWatch()
    : clipboard_(atom("CLIPBOARD")), targets_(atom("TARGETS")), timestamp_(atom("TIMESTAMP"))
{
    // The bits outside the resource mask name the client: with a resource mask of 0x001fffff,
    // windows 0x02a00007 and 0x02a00010 both reduce to client 0x02a00000.
    if (xcb_connection_t *c = connection())
        clientMask_ = ~xcb_get_setup(c)->resource_id_mask;
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installNativeEventFilter(this);
}

ClipboardRequestWatch::~ClipboardRequestWatch()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool ClipboardRequestWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (clipboard_ == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_SELECTION_REQUEST)
        return false;
    const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
    const std::uint32_t client = request->requestor & clientMask_;
    const auto now = std::chrono::steady_clock::now();
    Rate &rate = rates_[client];
    if (now - rate.since >= std::chrono::seconds(1))
        rate = {now, 0};
    // Within one window of a second the 200th request still passes and the 201st is refused;
    // requests for TARGETS count here too.
    if (++rate.requests > maxRequestsPerSecond) {
        refuse(*request);
        return true; // Qt never sees it
    }
    if (request->selection != clipboard_ || request->target == targets_ || request->target == timestamp_)
        return false;
    // Asked now, once per client: the requestor's window may be gone once the transfer ends.
    auto known = processOfClient_.find(client);
    // A failed lookup is stored as well, as an empty value, and is not repeated until `reset`.
    if (known == processOfClient_.end())
        known = processOfClient_.insert(client, processOfWindow(request->requestor));
    if (*known)
        ++requests_[client];
    return false; // Qt answers it
}

} // namespace ww::x11
