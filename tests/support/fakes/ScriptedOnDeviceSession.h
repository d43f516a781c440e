#pragma once

#include "app/services/ondevice/OnDeviceFailure.h"
#include "app/services/ondevice/OnDeviceSession.h"

#include <deque>
#include <variant>
#include <vector>

namespace ww::test {

// An on-device session that plays a script, one step per request, and records each request.
// A request beyond the script fails the test with std::logic_error.
class ScriptedOnDeviceSession : public OnDeviceSession {
public:
    struct Request {
        QString instructions;
        QString prompt;
        std::optional<double> temperature;
    };

    // Waits until the request is cancelled, then throws OperationCancelled.
    struct Hang {};

    using Step = std::variant<OnDeviceAnswer, OnDeviceFailure, std::exception_ptr, Hang>;

    ScriptedOnDeviceSession &then(Step step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }

    const std::vector<Request> &requests() const { return requests_; }

    QCoro::Task<OnDeviceAnswer> respond(QString instructions, QString prompt, std::optional<double> temperature,
                                        CancellationToken cancel) override;

private:
    std::deque<Step> steps_;
    std::vector<Request> requests_;
};

} // namespace ww::test
