#pragma once

#include "app/services/ondevice/OnDeviceStatus.h"

namespace ww {

// Reads the on-device model's availability anew at every call; usable from any thread.
class OnDeviceAvailability {
public:
    virtual ~OnDeviceAvailability() = default;

    virtual OnDeviceStatus status() const = 0;
};

} // namespace ww
