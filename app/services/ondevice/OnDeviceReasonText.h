#pragma once

#include "app/services/localization/Localizer.h"
#include "app/services/ondevice/OnDeviceStatus.h"

#include <QString>

namespace ww {

// Why the model on this computer cannot be used, naming the local model server's address.
QString onDeviceUnavailableText(const Localizer &localizer, OnDeviceUnavailableReason reason, const QString &address);

} // namespace ww
