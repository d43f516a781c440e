/*
 * Builds the localized sentences that say why the local model is not used or where the text goes.
 * onDeviceUnavailableText maps each reason to a text key and fills in the address, host or length
 * bound. onDeviceNotUsedText wraps that result for places outside Settings, or says the model is
 * switched off when it gets no reason.
 */
#include "app/services/ondevice/OnDeviceReasonText.h"

#include "app/services/settings/LocalModelAddress.h"

#include <QLocale>

namespace ww {

QString onDeviceUnavailableText(const Localizer &localizer, OnDeviceUnavailableReason reason, const QString &typed,
                                OnDeviceTextPlace place)
{
    const QString address = shownLocalModelAddress(typed);
    // Changes the key for three reasons only: notEnabled, nameNotResolved and addressTooLong. The
    // others read the same in both places.
    const bool inSettings = place == OnDeviceTextPlace::settings;
    switch (reason) {
    case OnDeviceUnavailableReason::deviceNotEligible:
        return localizer.text(QStringLiteral("settings.onDevice.deviceNotEligible"));
    case OnDeviceUnavailableReason::notEnabled:
        return localizer.format(inSettings ? QStringLiteral("settings.onDevice.notEnabled") : QStringLiteral("onDevice.noServer"),
                                {address});
    case OnDeviceUnavailableReason::nameNotResolved: {
        // An address shortened for its label no longer parses: then it is named whole.
        const QString host = localModelUrl(address).host();
        return localizer.format(inSettings ? QStringLiteral("settings.onDevice.nameNotResolved")
                                           : QStringLiteral("onDevice.nameNotResolved"),
                                {host.isEmpty() ? address : host});
    }
    case OnDeviceUnavailableReason::modelNotReady:
        return localizer.format(QStringLiteral("settings.onDevice.modelNotReady"), {address});
    case OnDeviceUnavailableReason::unsupported:
        return localizer.format(QStringLiteral("settings.onDevice.unsupported"), {address});
    case OnDeviceUnavailableReason::notAnAddress:
        // Trimmed, so that spaces typed around the address do not show inside the sentence.
        return localizer.format(QStringLiteral("settings.onDevice.notAnAddress"), {address.trimmed()});
    case OnDeviceUnavailableReason::addressTooLong: {
        // Names the bound, never the address: laying out a text that long takes seconds.
        const QString bound =
            QLocale(localizer.resolvedLanguage()).toString(static_cast<qlonglong>(maxLocalModelAddressLength));
        return localizer.format(
            inSettings ? QStringLiteral("settings.onDevice.addressTooLong") : QStringLiteral("onDevice.addressTooLong"), {bound});
    }
    }
    // Each listed reason has returned by now; a value outside the enum gives an empty text.
    return {};
}

QString onDeviceNotLoopbackText(const Localizer &localizer, const QString &host)
{
    return localizer.format(QStringLiteral("settings.onDevice.notLoopback"), {host});
}

QString onDeviceNotUsedText(const Localizer &localizer, std::optional<OnDeviceUnavailableReason> reason,
                            const QString &address)
{
    // Must come before the line below, which dereferences the reason.
    if (!reason)
        return localizer.text(QStringLiteral("onDevice.switchedOff"));
    // The full explanation becomes the argument of an outer sentence, so both texts must read well
    // together in each language.
    return localizer.format(QStringLiteral("onDevice.unavailable"), {onDeviceUnavailableText(localizer, *reason, address, OnDeviceTextPlace::outsideSettings)});
}

} // namespace ww
