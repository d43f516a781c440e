#pragma once

#include "app/services/ondevice/OnDeviceAvailability.h"

namespace ww::test {

// Answers the status and the models the test sets, and counts how often it was asked anew and shown.
class FixedOnDeviceAvailability : public OnDeviceAvailability {
public:
    explicit FixedOnDeviceAvailability(OnDeviceStatus status) : current(status) {}

    OnDeviceStatus status() const override { return current; }
    QCoro::Task<OnDeviceStatus> refresh() override
    {
        ++refreshes;
        co_return current;
    }
    QStringList models() const override { return listed; }
    QString modelName() const override { return listed.isEmpty() ? QString() : listed.front(); }
    bool leavesThisComputer() const override { return leaves; }
    void markShown() override { ++shown; }
    std::shared_ptr<OnDeviceAnswers> answers() const override { return signal; }

    OnDeviceStatus current;
    QStringList listed;
    bool leaves = false;
    int refreshes = 0;
    int shown = 0; // how often the user was shown an answer
    // Emit answered() for an answer another road asked for.
    std::shared_ptr<OnDeviceAnswers> signal = std::make_shared<OnDeviceAnswers>();
};

} // namespace ww::test
