#pragma once

#include "core/correction/CorrectionProvider.h"

namespace ww {

// Stands for a provider the engine cannot make: every request fails with `message`, nothing is sent.
class UnavailableProvider final : public CorrectionProvider {
public:
    UnavailableProvider(Provider kind, QString message) : kind_(kind), message_(std::move(message)) {}

    Provider kind() const override { return kind_; }
    const QString &message() const { return message_; }

    QCoro::Task<ProviderResponse> correct(QString system, QString user, QString model, std::int64_t maxTokens,
                                          std::optional<double> temperature, CancellationToken cancel) override;

private:
    Provider kind_;
    QString message_;
};

} // namespace ww
