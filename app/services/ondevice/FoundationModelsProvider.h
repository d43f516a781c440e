#pragma once

#include "app/services/localization/Localizer.h"
#include "app/services/ondevice/OnDeviceAvailability.h"
#include "app/services/ondevice/OnDeviceSession.h"
#include "core/correction/CorrectionProvider.h"

#include <memory>

namespace ww {

// The on-device model as a provider the corrector drives like a cloud one. Checks the availability
// and the model's length limits before it asks the session; every failure becomes a CorrectionError,
// except a cancellation, which passes through. The model id and the output limit play no part.
class FoundationModelsProvider final : public CorrectionProvider {
public:
    // `localizer` serves the two length messages, the only ones that follow the app language;
    // `serverAddress` is named when the model is not available.
    FoundationModelsProvider(std::shared_ptr<OnDeviceSession> session, std::shared_ptr<OnDeviceAvailability> availability,
                             Localizer localizer, QString serverAddress);

    Provider kind() const override { return Provider::apple; }

    QCoro::Task<ProviderResponse> correct(QString system, QString user, QString model, std::int64_t maxTokens,
                                          std::optional<double> temperature, CancellationToken cancel) override;

private:
    std::shared_ptr<OnDeviceSession> session_;
    std::shared_ptr<OnDeviceAvailability> availability_;
    Localizer localizer_;
    QString serverAddress_;
};

} // namespace ww
