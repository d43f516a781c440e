#pragma once

#include "app/services/ondevice/OnDeviceAvailability.h"

namespace ww::test {

// Answers the status the test sets.
class FixedOnDeviceAvailability : public OnDeviceAvailability {
public:
    explicit FixedOnDeviceAvailability(OnDeviceStatus status) : current(status) {}

    OnDeviceStatus status() const override { return current; }

    OnDeviceStatus current;
};

} // namespace ww::test
