#pragma once

#include <optional>

namespace ww {

// Why the on-device model cannot be used.
enum class OnDeviceUnavailableReason {
    deviceNotEligible,
    notEnabled, // no server answers at the address
    nameNotResolved, // the address's host name stands for no address
    modelNotReady, // the server lists no model
    unsupported, // the server's answer is not a model list
    notAnAddress, // the address is not an http or https address
    addressTooLong,
};

// The availability of the on-device model as the program sees it.
class OnDeviceStatus {
public:
    static OnDeviceStatus available() { return OnDeviceStatus(std::nullopt); }
    static OnDeviceStatus unavailable(OnDeviceUnavailableReason reason) { return OnDeviceStatus(reason); }

    bool isAvailable() const { return !reason_; }
    // Absent when available.
    std::optional<OnDeviceUnavailableReason> unavailableReason() const { return reason_; }

    friend bool operator==(const OnDeviceStatus &, const OnDeviceStatus &) = default;

private:
    explicit OnDeviceStatus(std::optional<OnDeviceUnavailableReason> reason) : reason_(reason) {}
    std::optional<OnDeviceUnavailableReason> reason_;
};

} // namespace ww
