/*
 * Starts the host activity under a lock, where the held token both keeps it running and marks
 * later calls as done.
 */
#include "app/shell/ActivityKeeper.h"

namespace ww {

void ActivityKeeper::start()
{
    std::scoped_lock guard(lock_);
    if (activity_)
        return;
    activity_ = host_->beginActivity(userInitiatedAllowingIdleSystemSleep,
                                     QStringLiteral("Wordwarden listens for the global shortcut"));
    host_->disableAutomaticTermination(QStringLiteral("Wordwarden"));
    host_->disableSuddenTermination();
}

} // namespace ww
