#include "platform/linux/atspi/AtspiSession.h"

#include "core/async/Sleep.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <atspi/atspi.h>

#include <algorithm>
#include <memory>

namespace ww {

namespace {

// libatspi subscribes at its start to every state, children and property change on the bus, for a
// cache this process never uses, and keeps an object for the source of each such event until its
// application says it is gone. The desktop's applications (this one too, whose indicator makes new
// widgets for every correction) then grow that table with every correction. Only the events a
// listener is registered for, with match rules of their own, are wanted.
void unsubscribeFromUnlistenedEvents(DBusConnection *bus)
{
    for (const char *member : {"StateChanged", "ChildrenChanged", "PropertyChange"}) {
        const QByteArray rule =
            QByteArrayLiteral("type='signal',interface='org.a11y.atspi.Event.Object',member='") + member + '\'';
        DBusError error;
        dbus_error_init(&error);
        dbus_bus_remove_match(bus, rule.constData(), &error);
        dbus_error_free(&error); // a library that no longer adds the rule leaves nothing to remove
    }
}

} // namespace

bool ensureAccessibilitySession()
{
    static const bool connected = [] {
        const int status = atspi_init();
        if (status != 0 && status != 1)
            return false;
        const int timeout = static_cast<int>(libatspiTimeout.count());
        atspi_set_timeout(timeout, timeout);
        DBusConnection *bus = atspi_get_a11y_bus();
        if (!bus)
            return false;
        unsubscribeFromUnlistenedEvents(bus);
        return true;
    }();
    return connected;
}

QCoro::Task<bool> applicationAnswers(QString busName, std::chrono::milliseconds within, CancellationToken cancel)
{
    // How often the answer is looked for; the bus's own dispatch completes it on the event loop.
    constexpr std::chrono::milliseconds lookEvery{20};
    DBusConnection *bus = ensureAccessibilitySession() ? atspi_get_a11y_bus() : nullptr;
    const QByteArray name = busName.toUtf8();
    if (!bus || name.isEmpty() || cancel.isCancelled())
        co_return false;
    DBusMessage *ping = dbus_message_new_method_call(name.constData(), "/", "org.freedesktop.DBus.Peer", "Ping");
    if (!ping)
        co_return false;
    DBusPendingCall *sent = nullptr;
    const int timeoutMs = static_cast<int>(std::max<qint64>(within.count(), 1));
    const bool queued = dbus_connection_send_with_reply(bus, ping, &sent, timeoutMs) && sent;
    dbus_message_unref(ping);
    if (!queued)
        co_return false;
    const std::unique_ptr<DBusPendingCall, decltype(&dbus_pending_call_unref)> pending(sent, &dbus_pending_call_unref);
    dbus_connection_flush(bus);
    QElapsedTimer waited;
    waited.start();
    while (!dbus_pending_call_get_completed(pending.get())) {
        bool paused = waited.elapsed() < timeoutMs;
        if (paused)
            paused = co_await sleepFor(lookEvery, cancel);
        if (!paused) {
            dbus_pending_call_cancel(pending.get());
            co_return false;
        }
    }
    DBusMessage *reply = dbus_pending_call_steal_reply(pending.get());
    const bool answered = reply && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
    if (reply)
        dbus_message_unref(reply);
    co_return answered;
}

} // namespace ww
