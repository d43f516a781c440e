#pragma once

#include <QDBusConnection>
#include <QString>

namespace ww {

// How asking the running copy of the program for something went.
enum class HandOver {
    delivered,  // the running copy took it
    notRunning, // no copy holds the program's bus name
    busy,       // the running copy is correcting already and did not take the action
    failed,     // a copy runs but did not answer, or there is no session bus
};

// The copy of the program that holds its bus name, through org.freedesktop.Application. Neither
// call ever starts the program: the bus is told not to activate it, so without a running copy the
// answer is notRunning at once. A copy that holds the name while it still launches is waited for.

// Asks it to open its editor window (Activate), as a second start does.
HandOver openRunningCopy(QDBusConnection bus = QDBusConnection::sessionBus());
// Sends it the action (ActivateAction with no parameter).
HandOver activateInRunningCopy(const QString &action, QDBusConnection bus = QDBusConnection::sessionBus());

} // namespace ww
