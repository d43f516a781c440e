#pragma once

#include "app/shell/AppShell.h"

#include <QPointer>

#include <functional>

namespace ww {

// One of the shell's operations, doing nothing once the shell is gone.
inline std::function<void()> shellOperation(AppShell &shell, void (AppShell::*operation)())
{
    return [self = QPointer<AppShell>(&shell), operation] {
        if (self)
            (self.data()->*operation)();
    };
}

} // namespace ww
