#pragma once

#include "app/services/localization/Localizer.h"
#include "core/correction/Enumerations.h"
#include "core/correction/ModelInfo.h"

#include <QString>

namespace ww {

// The fixed name of a provider, the same in every interface language.
QString providerDisplayName(Provider provider);

// As the interface shows it: the on-device provider's name is words, not a name, and is said in the
// interface language; every other provider's is its fixed name.
QString providerDisplayName(Provider provider, const Localizer &localizer);

// A model's name as the interface shows it: the on-device model's, unless its server named it, in
// the interface language; every other model's as the catalogue has it.
QString modelDisplayName(const ModelInfo &model, const Localizer &localizer);

} // namespace ww
