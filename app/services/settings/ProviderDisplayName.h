#pragma once

#include "core/correction/Enumerations.h"

#include <QString>

namespace ww {

// The fixed name of a provider, the same in every interface language.
QString providerDisplayName(Provider provider);

} // namespace ww
