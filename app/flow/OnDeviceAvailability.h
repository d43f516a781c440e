/*
 * Tells whether on-device correction can be used; an implementation reports it through status(),
 * and an empty reason stands for available, so no separate flag can contradict it.
 */
#pragma once

#include <optional>

namespace ww {

enum class OnDeviceUnavailableReason { deviceNotEligible, notEnabled, modelNotReady, unsupported };

// Available, or unavailable for a reason.
struct OnDeviceStatus {
    std::optional<OnDeviceUnavailableReason> unavailableReason; // none means available

    // The empty braces leave the reason unset, which isAvailable() reads as available.
    static OnDeviceStatus available() { return {}; }
    static OnDeviceStatus unavailable(OnDeviceUnavailableReason reason) { return {reason}; }
    bool isAvailable() const { return !unavailableReason.has_value(); }

    friend bool operator==(const OnDeviceStatus &, const OnDeviceStatus &) = default;
};

class OnDeviceAvailability {
public:
    virtual ~OnDeviceAvailability() = default;
    virtual OnDeviceStatus status() const = 0;
};

} // namespace ww
