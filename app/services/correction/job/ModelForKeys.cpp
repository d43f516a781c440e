#include "app/services/correction/job/ModelForKeys.h"

namespace ww {

QCoro::Task<std::optional<Models::EnabledProviders>> providersWithKeys(std::shared_ptr<APIKeyReading> keys,
                                                                       CancellationToken cancel)
{
    Models::EnabledProviders enabled;
    for (Provider provider : apiKeyProviders()) {
        const APIKeyLookup lookup = co_await keys->apiKey(provider, cancel);
        // One item holds every key: once it cannot be read, asking again would only prompt again.
        if (lookup.kind() == APIKeyLookup::Kind::unreadable)
            co_return std::nullopt;
        enabled[provider] = !lookup.key().isEmpty();
    }
    co_return enabled;
}

Models::EnabledProviders providersWithKeys(const APIKeys &keys)
{
    Models::EnabledProviders enabled;
    for (Provider provider : apiKeyProviders()) {
        const auto found = keys.find(provider);
        enabled[provider] = found != keys.end() && !found->second.isEmpty();
    }
    return enabled;
}

std::optional<ModelInfo> storeModelForProviders(MainSettings &settings, Models::EnabledProviders enabled,
                                                const OnDeviceAvailability &onDevice)
{
    // The on-device model stays while it is switched on: not ready for now is no reason to move a
    // user who chose a free model to a paid one.
    if (settings.onDeviceEnabled() && settings.model() == Models::onDeviceModel().id)
        return Models::onDeviceModel();
    enabled[Provider::apple] = settings.onDeviceEnabled() && onDevice.status().isAvailable();
    if (const std::optional<ModelInfo> replacement = Models::modelInPlaceOf(settings.model(), enabled)) {
        settings.setModel(replacement->id);
        return replacement;
    }
    return Models::model(settings.model());
}

bool offersOnDeviceModel(const MainSettings &settings, const OnDeviceAvailability &onDevice)
{
    return settings.onDeviceEnabled() && (settings.model() == Models::onDeviceModel().id || onDevice.status().isAvailable());
}

} // namespace ww
