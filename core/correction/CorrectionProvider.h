#pragma once

#include "core/correction/Enumerations.h"
#include "core/async/Cancellation.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>

namespace ww {

// A model's raw answer, unchanged.
struct ProviderResponse {
    QString text;
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;
    std::optional<std::int64_t> totalTokens;
    std::optional<QString> finishReason;
    std::optional<QString> requestId;

    friend bool operator==(const ProviderResponse &, const ProviderResponse &) = default;
};

// What the corrector asks. Implementations hold their key and network access and no other state,
// so one provider may serve several requests at once. The caller keeps the provider alive until
// `correct` ends. Failures are CorrectionError; OperationCancelled may pass through when `cancel` fires.
class CorrectionProvider {
public:
    virtual ~CorrectionProvider() = default;

    virtual Provider kind() const = 0;

    // `temperature` absent means no temperature is sent.
    virtual QCoro::Task<ProviderResponse> correct(QString system, QString user, QString model, std::int64_t maxTokens,
                                                  std::optional<double> temperature, CancellationToken cancel) = 0;
};

} // namespace ww
