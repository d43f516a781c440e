/*
 * Holds the update state in public fields that a test can set directly or through the interface.
 * Only setCheckable() emits a signal, so writing `checkable` directly changes the answer without
 * telling listeners.
 */
#pragma once

#include "app/updates/AppUpdates.h"

#include <functional>

namespace ww::test {

// An update controller whose state the test sets; records what it was asked. Starting it makes a
// check possible, as starting the updater does.
class FakeUpdates : public AppUpdates {
public:
    enum class State { started, unstarted };
    explicit FakeUpdates(State state = State::started) : checkable(state == State::started) {}

    bool checkable;
    bool checks = true;
    bool downloads = false;
    std::optional<QDateTime> lastCheck;
    int starts = 0;
    int checkRequests = 0;
    int settingWrites = 0;
    std::function<void()> onStart;

    void start() override
    {
        ++starts;
        // Runs before the state changes: on a first start from `unstarted`, the hook still sees
        // canCheck() as false.
        if (onStart)
            onStart();
        setCheckable(true);
    }
    bool canCheck() const override { return checkable; }
    bool automaticallyChecks() const override { return checks; }
    void setAutomaticallyChecks(bool enabled) override
    {
        // Counts every write, also one that sets the value already there.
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
        // Set before the signal so that a slot asking canCheck() gets the new answer.
        checkable = can;
        emit canCheckChanged(can);
    }
};

} // namespace ww::test
