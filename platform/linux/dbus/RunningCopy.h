#pragma once

#include <QDBusConnection>
#include <QString>

namespace ww {

// How asking the running copy of the program for one of its actions went.
enum class HandOver {
    delivered,  // the running copy took it
    notRunning, // no copy holds the program's bus name
    failed,     // a copy runs but did not answer, or there is no session bus
};

// Sends the action (org.freedesktop.Application.ActivateAction with no parameter) to the copy of
// the program that holds its bus name. Never starts the program: the bus is told not to activate
// it, so without a running copy the answer is notRunning at once.
HandOver activateInRunningCopy(const QString &action, QDBusConnection bus = QDBusConnection::sessionBus());

} // namespace ww
