/*
 * Counts starts and checks, drops changes to the settings and gives fixed answers for them.
 * Whether a check is possible follows from `starts`, so it turns true with the first start.
 */
#pragma once

#include "app/shell/UpdaterController.h"

#include <functional>

namespace ww::test {

// An updater that only counts what it was asked.
class FakeUpdaterController final : public UpdaterController {
public:
    void startUpdater() override
    {
        ++starts;
        if (onStart)
            onStart();
        // Emitted on every start, repeated ones too; `starts` went up first, so onStart and the
        // slots already see a check as possible.
        emit canCheckForUpdatesChanged(true);
    }
    void checkForUpdates() override { ++checks; }
    bool canCheckForUpdates() const override { return starts > 0; }
    bool automaticallyChecksForUpdates() const override { return true; }
    void setAutomaticallyChecksForUpdates(bool) override {}
    bool automaticallyDownloadsUpdates() const override { return false; }
    void setAutomaticallyDownloadsUpdates(bool) override {}
    std::optional<QDateTime> lastUpdateCheckDate() const override { return std::nullopt; }

    int starts = 0;
    int checks = 0;
    std::function<void()> onStart;
};

} // namespace ww::test
