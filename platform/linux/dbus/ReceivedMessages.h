#pragma once

#include <QDBusConnection>

namespace ww {

// Lets `bus` hold received messages of any total size, so that no message stops it from reading.
//
// libdbus stops reading a connection while the messages it received and that are still alive hold
// more than its limit (63 MiB, or 4,096 file descriptors), and starts again from the thread that frees
// the last of them. QtDBus reads on a thread of its own but frees a method call on the thread of the
// object it calls: that start is then refused ("Socket notifiers cannot be enabled or disabled from
// another thread") and the connection never reads again. One call of 70 MB to the program left it
// deaf on the bus until it ended. The bus itself bounds what it queues for one connection.
void receiveMessagesOfAnySize(const QDBusConnection &bus);

} // namespace ww
