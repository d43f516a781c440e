/*
 * Raises libdbus's limits on received bytes and file descriptors to LONG_MAX, through the raw
 * connection that the QDBusConnection keeps owning.
 */
#include "platform/linux/dbus/ReceivedMessages.h"

#include <dbus/dbus.h>

#include <climits>

namespace ww {

void receiveMessagesOfAnySize(const QDBusConnection &bus)
{
    auto *connection = static_cast<DBusConnection *>(bus.internalPointer());
    if (!connection)
        return;
    dbus_connection_set_max_received_size(connection, LONG_MAX);
    dbus_connection_set_max_received_unix_fds(connection, LONG_MAX);
}

} // namespace ww
