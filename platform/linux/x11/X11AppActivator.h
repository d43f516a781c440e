#pragma once

#include "app/ports/AppActivating.h"

namespace ww {

// Activates an application's topmost window by asking the window manager (_NET_ACTIVE_WINDOW).
class X11AppActivator final : public AppActivating {
public:
    bool isRunning(qint32 pid) const override;
    bool activate(qint32 pid) override;
};

} // namespace ww
