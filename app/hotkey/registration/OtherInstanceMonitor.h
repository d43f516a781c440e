#pragma once

#include "app/ports/HotkeyLogging.h"

#include <QList>
#include <QString>

#include <functional>

namespace ww {

// Counts the other running processes of this program and logs each new non-zero count. The
// logger must outlive the monitor.
class OtherInstanceMonitor {
public:
    // The running processes of the program named `programId` (this process may be among them).
    using RunningPids = std::function<QList<qint32>(const QString &programId)>;

    OtherInstanceMonitor(QString programId, qint32 ownPid, HotkeyLogging &logger, RunningPids runningPids);

    // True while at least one other instance runs.
    bool check();

private:
    QString programId_;
    qint32 ownPid_;
    HotkeyLogging &logger_;
    RunningPids runningPids_;
    int lastCount_ = 0;
};

} // namespace ww
