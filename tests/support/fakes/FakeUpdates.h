#pragma once

#include "app/settings/UpdateControlling.h"

namespace ww::test {

// An update controller whose state the test sets; records what the settings wrote and asked.
class FakeUpdates : public UpdateControlling {
public:
    bool checkable = true;
    bool checks = true;
    bool downloads = false;
    std::optional<QDateTime> lastCheck;
    int checkRequests = 0;
    int settingWrites = 0;

    bool canCheck() const override { return checkable; }
    bool automaticallyChecks() const override { return checks; }
    void setAutomaticallyChecks(bool enabled) override
    {
        ++settingWrites;
        checks = enabled;
    }
    bool automaticallyDownloads() const override { return downloads; }
    void setAutomaticallyDownloads(bool enabled) override
    {
        ++settingWrites;
        downloads = enabled;
    }
    std::optional<QDateTime> lastCheckDate() const override { return lastCheck; }
    void checkForUpdates() override { ++checkRequests; }

    void setCheckable(bool can)
    {
        checkable = can;
        emit canCheckChanged(can);
    }
};

} // namespace ww::test
