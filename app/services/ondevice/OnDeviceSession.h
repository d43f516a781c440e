#pragma once

#include "core/async/Cancellation.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>

namespace ww {

// One answer of the on-device model.
struct OnDeviceAnswer {
    QString text;
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;

    friend bool operator==(const OnDeviceAnswer &, const OnDeviceAnswer &) = default;
};

// One request to the on-device model, in a model session of its own. Fails with OnDeviceFailure, or
// with OperationCancelled when `cancel` fires. Must not need the object once the task has started.
class OnDeviceSession {
public:
    virtual ~OnDeviceSession() = default;

    // `temperature` absent leaves the model's default.
    virtual QCoro::Task<OnDeviceAnswer> respond(QString instructions, QString prompt, std::optional<double> temperature,
                                                CancellationToken cancel) = 0;
};

} // namespace ww
