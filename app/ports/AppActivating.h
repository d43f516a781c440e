#pragma once

#include <QtGlobal>

namespace ww {

// Brings a running application to the front.
class AppActivating {
public:
    virtual ~AppActivating() = default;
    // False when no process with that id runs (or it has no window to activate).
    virtual bool isRunning(qint32 pid) const = 0;
    // Whether the application accepted the request; being frontmost is seen only afterwards.
    virtual bool activate(qint32 pid) = 0;
};

} // namespace ww
