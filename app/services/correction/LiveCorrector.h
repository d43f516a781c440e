#pragma once

#include "app/services/correction/TextCorrecting.h"
#include "core/correction/Corrector.h"

#include <QString>

#include <memory>

namespace ww {

class SystemOnDeviceAvailability;

// The corrector the whole application uses: the engine's corrector around the provider chosen for
// one correction, made afresh for it.
class LiveCorrector final : public TextCorrecting {
public:
    // apple: the on-device provider over the local model server `onDevice`, with the interface texts
    // of `language` (the app-language setting) for its length messages; the key is ignored. The
    // others: the cloud provider with the key over the shared network session; `language` and
    // `onDevice` are not used.
    LiveCorrector(Provider provider, const QString &apiKey, const QString &language,
                  const std::shared_ptr<SystemOnDeviceAvailability> &onDevice);
    explicit LiveCorrector(Corrector corrector) : corrector_(std::move(corrector)) {}

    const Corrector &corrector() const { return corrector_; }

    // The engine's errors pass unchanged.
    QCoro::Task<CorrectionOutput> correct(CorrectionInput input, ModelInfo model, CancellationToken cancel = {}) override;

private:
    Corrector corrector_;
};

} // namespace ww
