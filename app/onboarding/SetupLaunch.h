#pragma once

#include "app/services/keys/KeyStoring.h"
#include "app/services/settings/SettingsStore.h"
#include "app/ports/AccessibilityTrusting.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace ww {

// The check, once per launch, whether the first-run setup window is shown.
struct SetupLaunch {
    using Work = std::function<void()>;
    using Schedule = std::function<void(Work)>;
    // Shows the setup window; the key presence when the check knows it.
    using Show = std::function<void(std::optional<bool> keyPresent)>;

    std::shared_ptr<AccessibilityTrusting> accessibility;
    std::shared_ptr<KeyStoring> keys;
    SetupDismissal *flag = nullptr;
    // Runs the decision later on the main event loop, after the launch handler has returned.
    Schedule schedule = queueOnMainThread;

    static void queueOnMainThread(Work work);

    // Hands the decision to `schedule` and returns at once.
    void run(Show show) const;
    // Suspends while the key store answers; holds everything it uses meanwhile.
    static QCoro::Task<> decide(SetupLaunch launch, Show show);

    // Whether any provider has a non-empty key; a store that cannot be read holds none.
    static QCoro::Task<bool> hasStoredKey(std::shared_ptr<KeyStoring> keys);
};

} // namespace ww
