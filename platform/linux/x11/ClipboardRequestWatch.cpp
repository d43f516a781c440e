#include "platform/linux/x11/ClipboardRequestWatch.h"

#include "platform/linux/x11/WindowProcess.h"
#include "platform/linux/x11/X11Connection.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

namespace ww::x11 {

ClipboardRequestWatch::ClipboardRequestWatch()
    : clipboard_(atom("CLIPBOARD")), targets_(atom("TARGETS")), timestamp_(atom("TIMESTAMP"))
{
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
    if (request->selection != clipboard_ || request->target == targets_ || request->target == timestamp_)
        return false;
    // Asked now: the requestor's window may be gone once the transfer ends.
    if (const std::optional<qint32> pid = processOfWindow(request->requestor))
        ++requests_[*pid];
    return false; // Qt answers it
}

} // namespace ww::x11
