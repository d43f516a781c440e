#pragma once

#include <QList>
#include <QString>

namespace ww {

// This program's name among the processes: the file name of its executable.
QString ownProgramId();

// The processes of the current user whose executable has the file name `programId`, this one
// included; read from /proc.
QList<qint32> runningProcessIdentifiers(const QString &programId);

} // namespace ww
