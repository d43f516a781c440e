#pragma once

#include "app/services/ondevice/OnDeviceSession.h"

namespace ww {

// The system's on-device model. This platform has none, so every request fails as unavailable; the
// provider never gets this far, as its availability check fails first.
class NoOnDeviceModelSession final : public OnDeviceSession {
public:
    QCoro::Task<OnDeviceAnswer> respond(QString instructions, QString prompt, std::optional<double> temperature,
                                        CancellationToken cancel) override;
};

} // namespace ww
