#pragma once

#include "app/flow/keys/KeychainStore.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/windows/WindowServices.h"
#include "core/storage/UsageStore.h"

#include <QPointer>

#include <memory>

// The service objects each window builds for itself, made the same way for every window.
namespace ww::windowParts {

// A KeychainStore of the window's own over the program's one keychain item.
std::shared_ptr<KeychainStore> keychain(const WindowServices &services);
// A corrector factory that reads the app language when it makes a corrector.
std::shared_ptr<CorrectorMaking> correctors(AppDelegate &delegate, const WindowServices &services);
std::shared_ptr<UsageStore> usageStore(const WindowServices &services);
std::shared_ptr<SoundService> sound(AppDelegate &delegate, const WindowServices &services);
// Milliseconds since 1970, now.
double now();

// One of the delegate's operations, doing nothing once the delegate is gone.
inline std::function<void()> weakly(AppDelegate &delegate, void (AppDelegate::*operation)())
{
    return [self = QPointer<AppDelegate>(&delegate), operation] {
        if (self)
            (self.data()->*operation)();
    };
}

} // namespace ww::windowParts
