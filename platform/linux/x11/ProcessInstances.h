#pragma once

#include <QList>
#include <QString>

namespace ww {

// This program's name among the processes: the file name of its executable.
QString ownProgramId();

// The processes of the current user whose executable has the file name `programId`, this one
// included, in this session: a process started with another session bus than ours is left out (one
// whose environment cannot be read is kept). Read from /proc.
QList<qint32> runningProcessIdentifiers(const QString &programId);

} // namespace ww
