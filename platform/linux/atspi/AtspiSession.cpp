#include "platform/linux/atspi/AtspiSession.h"

#include <QByteArray>

#include <atspi/atspi.h>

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

} // namespace ww
