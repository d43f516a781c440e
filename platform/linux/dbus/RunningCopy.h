#pragma once

#include <QDBusConnection>

namespace ww {

// The copy of the program that already runs in this session, as a new start reaches it: the
// holder of the program's name on the session bus, through org.freedesktop.Application.
class RunningCopy final {
public:
    // Asks the running copy to open its editor window. False when no copy holds the name, the bus
    // cannot be reached or the copy did not answer in time; the bus never starts a copy for it.
    static bool activate(QDBusConnection bus = QDBusConnection::sessionBus());
};

} // namespace ww
