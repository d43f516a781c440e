#include "app/hotkey/registration/OtherInstanceMonitor.h"

#include <algorithm>

namespace ww {

OtherInstanceMonitor::OtherInstanceMonitor(QString programId, qint32 ownPid, HotkeyLogging &logger, RunningPids runningPids)
    : programId_(std::move(programId)), ownPid_(ownPid), logger_(logger), runningPids_(std::move(runningPids))
{
}

bool OtherInstanceMonitor::check()
{
    const QList<qint32> pids = runningPids_(programId_);
    const int count = static_cast<int>(std::count_if(pids.begin(), pids.end(), [this](qint32 pid) { return pid != ownPid_; }));
    if (count > 0 && count != lastCount_)
        logger_.log(HotkeyLog::OtherInstanceRunning{count});
    lastCount_ = count;
    return count > 0;
}

} // namespace ww
