#pragma once

#include "app/shell/AppDelegate.h"

#include <QPointer>

#include <functional>

namespace ww::windowParts {

// One of the delegate's operations, doing nothing once the delegate is gone.
inline std::function<void()> weakly(AppDelegate &delegate, void (AppDelegate::*operation)())
{
    return [self = QPointer<AppDelegate>(&delegate), operation] {
        if (self)
            (self.data()->*operation)();
    };
}

} // namespace ww::windowParts
