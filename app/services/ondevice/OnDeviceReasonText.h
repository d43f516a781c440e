#pragma once

#include "app/services/localization/Localizer.h"
#include "app/services/ondevice/OnDeviceStatus.h"

#include <QString>

#include <optional>

namespace ww {

// Where a text is shown: Settings has the address field; elsewhere the text says where it is.
enum class OnDeviceTextPlace { settings, outsideSettings };

// Why the model on this computer cannot be used, naming the local model server's address.
QString onDeviceUnavailableText(const Localizer &localizer, OnDeviceUnavailableReason reason, const QString &address,
                                OnDeviceTextPlace place);

// The local model server's address is not on this computer: the text goes to `host`.
QString onDeviceNotLoopbackText(const Localizer &localizer, const QString &host);

// What a correction that wanted the model on this computer says: switched off (no reason), or not
// available, and why, for a window without the address field.
QString onDeviceNotUsedText(const Localizer &localizer, std::optional<OnDeviceUnavailableReason> reason,
                            const QString &address);

} // namespace ww
