#pragma once

#include "app/services/keys/APIKeyReading.h"
#include "app/services/keys/KeyStoring.h"
#include "app/services/ondevice/OnDeviceAvailability.h"
#include "app/services/settings/SettingsStore.h"
#include "core/async/Cancellation.h"
#include "core/correction/Models.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace ww {

// The key-based providers with a non-empty key, each asked once; nothing when the key store cannot
// be read, so that a locked keyring never counts as a user without keys.
QCoro::Task<std::optional<Models::EnabledProviders>> providersWithKeys(std::shared_ptr<APIKeyReading> keys,
                                                                       CancellationToken cancel = {});
// The same of a set of keys the store gave.
Models::EnabledProviders providersWithKeys(const APIKeys &keys);

// Every road corrects with the stored model: when its provider has no key (or the on-device model is
// switched off) and another provider is enabled, the catalog's default model of those is stored in
// its place.
// `enabled` holds the key-based providers; the on-device switch and, when it is on, `onDevice` add `apple`.
// Gives the model stored now, as the catalog knows it (nothing for an id it does not know).
std::optional<ModelInfo> storeModelForProviders(MainSettings &settings, Models::EnabledProviders enabled,
                                                const OnDeviceAvailability &onDevice);

// Whether the lists of models offer the one on this computer: switched on, and its server serves or
// it is the chosen model. Chosen, it stays while its server cannot serve: the picker names the
// choice, and a correction says why it cannot run.
bool offersOnDeviceModel(const MainSettings &settings, const OnDeviceAvailability &onDevice);

} // namespace ww
