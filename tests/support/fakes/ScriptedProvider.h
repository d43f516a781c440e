#pragma once

#include "core/correction/Correction.h"
#include "core/correction/CorrectionProvider.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace ww::test {

// A provider that plays a script: each request takes the next step in order and is recorded.
// A request beyond the script fails the test with std::logic_error.
class ScriptedProvider : public CorrectionProvider {
public:
    struct Request {
        QString system;
        QString user;
        QString model;
        std::int64_t maxTokens = 0;
        std::optional<double> temperature;
    };

    // Waits until the request's token is cancelled, then throws OperationCancelled, as an aborted
    // network request does.
    struct Hang {};

    using Step = std::variant<ProviderResponse, CorrectionError, std::exception_ptr, Hang>;

    explicit ScriptedProvider(Provider kind) : kind_(kind) {}

    // Each step answers after a turn of the event loop, as a real request would.
    ScriptedProvider &then(Step step);
    ScriptedProvider &thenAnswer(QString text, std::optional<QString> finishReason = std::nullopt);
    ScriptedProvider &thenFail(QString message, RetryKind kind);

    // Runs when a request arrives, before its step is played (for example to cancel the caller).
    std::function<void(const Request &)> onRequest;

    const std::vector<Request> &requests() const { return requests_; }
    std::size_t remainingSteps() const { return steps_.size(); }

    Provider kind() const override { return kind_; }
    QCoro::Task<ProviderResponse> correct(QString system, QString user, QString model, std::int64_t maxTokens,
                                          std::optional<double> temperature, CancellationToken cancel) override;

private:
    Provider kind_;
    std::deque<Step> steps_;
    std::vector<Request> requests_;
};

} // namespace ww::test
