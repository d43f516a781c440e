#include "app/services/ondevice/OnDeviceReasonText.h"

namespace ww {

QString onDeviceUnavailableText(const Localizer &localizer, OnDeviceUnavailableReason reason, const QString &address)
{
    switch (reason) {
    case OnDeviceUnavailableReason::deviceNotEligible:
        return localizer.text(QStringLiteral("settings.onDevice.deviceNotEligible"));
    case OnDeviceUnavailableReason::notEnabled:
        return localizer.format(QStringLiteral("settings.onDevice.notEnabled"), {address});
    case OnDeviceUnavailableReason::modelNotReady:
        return localizer.format(QStringLiteral("settings.onDevice.modelNotReady"), {address});
    case OnDeviceUnavailableReason::unsupported:
        return localizer.format(QStringLiteral("settings.onDevice.unsupported"), {address});
    }
    return {};
}

} // namespace ww
