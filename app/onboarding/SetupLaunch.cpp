#include "app/onboarding/SetupLaunch.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>

namespace ww {

void SetupLaunch::queueOnMainThread(Work work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void SetupLaunch::run(Show show) const
{
    // The copy keeps the trust check and the key store alive until the decision has run.
    schedule([launch = *this, show = std::move(show)] { launch.decide(show); });
}

void SetupLaunch::decide(const Show &show) const
{
    if (flag->setupDismissed())
        return;
    if (!accessibility->isTrusted()) {
        show(std::nullopt);
        return;
    }
    if (flag->setupCompleted())
        return;
    if (hasStoredKey(*keys)) {
        flag->setSetupCompleted(true);
        return;
    }
    show(false);
}

bool SetupLaunch::hasStoredKey(KeyStoring &keys)
{
    try {
        for (const auto &[provider, key] : keys.loadKeys()) {
            if (!key.isEmpty())
                return true;
        }
    } catch (const std::exception &) {
    }
    return false;
}

} // namespace ww
