#pragma once

#include "core/correction/Enumerations.h"

#include <QUrl>

namespace ww {

// The page where the user gets an API key for a provider; for the on-device model, the page about it.
QUrl providerKeyURL(Provider provider);

} // namespace ww
