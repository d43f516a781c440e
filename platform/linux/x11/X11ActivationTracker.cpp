#include "platform/linux/x11/X11ActivationTracker.h"

#include "platform/linux/x11/X11Connection.h"
#include "platform/linux/x11/X11FrontmostProvider.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace ww {

namespace {

// Adds property changes to what this client hears from the root window, keeping Qt's own mask.
void followRootProperties()
{
    xcb_connection_t *connection = x11::connection();
    const std::uint32_t root = x11::rootWindow();
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr), &std::free);
    const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

} // namespace

X11ActivationTracker::X11ActivationTracker(qint32 ownPid, QObject *parent) : QObject(parent), ownPid_(ownPid)
{
    noteFrontmost();
    if (!x11::connection())
        return;
    activeWindowAtom_ = x11::atom("_NET_ACTIVE_WINDOW");
    followRootProperties();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ActivationTracker::~X11ActivationTracker()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool X11ActivationTracker::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
    if (change->atom == activeWindowAtom_ && change->window == x11::rootWindow())
        noteFrontmost();
    return false;
}

void X11ActivationTracker::noteFrontmost()
{
    const std::optional<TargetApp> app = X11FrontmostProvider().frontmostApp();
    if (app && app->pid != ownPid_)
        lastOther_ = AppActivation{*app, std::chrono::steady_clock::now()};
}

} // namespace ww
