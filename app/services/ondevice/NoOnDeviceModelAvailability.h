#pragma once

#include "app/services/ondevice/OnDeviceAvailability.h"

namespace ww {

// The system's answer. This platform has no on-device language model, so the device is never eligible.
class NoOnDeviceModelAvailability final : public OnDeviceAvailability {
public:
    OnDeviceStatus status() const override
    {
        return OnDeviceStatus::unavailable(OnDeviceUnavailableReason::deviceNotEligible);
    }
};

} // namespace ww
