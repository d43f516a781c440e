/*
 * Chooses the provider for one correction, wraps the engine's corrector around it, and turns the
 * engine's result into the application's output. The constructor settles the provider once, and
 * each call to correct then starts a coroutine over a copy of that corrector. Errors are not
 * caught on the way, so they reach whoever awaits the task.
 */
#include "app/services/correction/LiveCorrector.h"

#include "app/services/localization/Localizer.h"
#include "app/services/ondevice/FoundationModelsProvider.h"
#include "app/services/ondevice/LocalModelSession.h"
#include "app/services/ondevice/SystemOnDeviceAvailability.h"
#include "core/providers/HttpExchange.h"
#include "core/providers/ProviderFactory.h"

namespace ww {

namespace {

std::shared_ptr<CorrectionProvider> providerFor(Provider provider, const QString &apiKey, const QString &language,
                                                const std::shared_ptr<SystemOnDeviceAvailability> &onDevice)
{
    // Only this branch dereferences `onDevice`, so it must not be null for apple.
    if (provider == Provider::apple) {
        // The model is the one the last look at the server found: the road looked just before.
        return std::make_shared<FoundationModelsProvider>(
            std::make_shared<LocalModelSession>(onDevice->address(), onDevice->modelName(), sharedNetworkSession(),
                                                RequestOptions{LocalModelSession::silenceTimeout, {}}, onDevice->resolver(), onDevice),
            onDevice, Localizer(language, Localizer::systemPreferredLanguages()), onDevice->address());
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

LiveCorrector::LiveCorrector(Provider provider, const QString &apiKey, const QString &language,
                             const std::shared_ptr<SystemOnDeviceAvailability> &onDevice)
    : corrector_(providerFor(provider, apiKey, language, onDevice), PromptStrategy::defaultStrategy())
{
}

QCoro::Task<CorrectionOutput> LiveCorrector::correct(CorrectionInput input, ModelInfo model, CancellationToken cancel)
{
    // Deliberately no coroutine: corrector_ is copied into run's parameter before this returns. A
    // member coroutine would hold `this` instead and break once the object is dropped.
    return run(corrector_, std::move(input), std::move(model), std::move(cancel));
}

} // namespace ww
