/*
 * Decides once the event loop runs whether setup is shown. A dismissal ends the matter, missing
 * accessibility shows the window without asking the key store, and otherwise only an absent key
 * does; a key that is found marks setup completed.
 */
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
    schedule([launch = *this, show = std::move(show)] { decide(launch, show); });
}

QCoro::Task<> SetupLaunch::decide(SetupLaunch launch, Show show)
{
    if (launch.flag->setupDismissed())
        co_return;
    // Comes before the completed flag, so losing accessibility after a completed setup brings the
    // window back.
    if (!launch.accessibility->isTrusted()) {
        show(std::nullopt);
        co_return;
    }
    if (launch.flag->setupCompleted())
        co_return;
    QCoro::Task<bool> stored = hasStoredKey(launch.keys);
    const bool present = co_await std::move(stored);
    if (present) {
        launch.flag->setSetupCompleted(true);
        co_return;
    }
    show(false);
}

QCoro::Task<bool> SetupLaunch::hasStoredKey(std::shared_ptr<KeyStoring> keys)
{
    std::optional<APIKeys> loaded;
    try {
        loaded = co_await keys->loadKeys();
    } catch (const std::exception &) {
    }
    if (loaded) {
        // An entry with an empty key does not count, so the map's size alone would not do.
        for (const auto &[provider, key] : *loaded) {
            if (!key.isEmpty())
                co_return true;
        }
    }
    co_return false;
}

} // namespace ww
