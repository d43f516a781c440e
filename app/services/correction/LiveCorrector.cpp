#include "app/services/correction/LiveCorrector.h"

#include "app/services/localization/Localizer.h"
#include "app/services/ondevice/FoundationModelsProvider.h"
#include "app/services/ondevice/NoOnDeviceModelAvailability.h"
#include "app/services/ondevice/NoOnDeviceModelSession.h"
#include "core/providers/HttpExchange.h"
#include "core/providers/ProviderFactory.h"

namespace ww {

namespace {

std::shared_ptr<CorrectionProvider> providerFor(Provider provider, const QString &apiKey, const QString &language)
{
    if (provider == Provider::apple) {
        return std::make_shared<FoundationModelsProvider>(std::make_shared<NoOnDeviceModelSession>(),
                                                          std::make_shared<NoOnDeviceModelAvailability>(),
                                                          Localizer(language, Localizer::systemPreferredLanguages()));
    }
    return makeProvider(provider, apiKey, sharedNetworkSession());
}

// A copy of the engine's corrector runs, so the live corrector may be dropped mid-correction.
QCoro::Task<CorrectionOutput> run(Corrector corrector, CorrectionInput input, ModelInfo model, CancellationToken cancel)
{
    CorrectionResult result = co_await corrector.correct(std::move(input), std::move(model), std::move(cancel));
    co_return CorrectionOutput{std::move(result.text), result.usage.inputTokens, result.usage.outputTokens};
}

} // namespace

LiveCorrector::LiveCorrector(Provider provider, const QString &apiKey, const QString &language)
    : corrector_(providerFor(provider, apiKey, language), PromptStrategy::defaultStrategy())
{
}

QCoro::Task<CorrectionOutput> LiveCorrector::correct(CorrectionInput input, ModelInfo model, CancellationToken cancel)
{
    return run(corrector_, std::move(input), std::move(model), std::move(cancel));
}

} // namespace ww
