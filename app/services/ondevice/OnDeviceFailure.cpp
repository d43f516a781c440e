/*
 * Turns a failure kind into the engine's error by pairing a message with a retry kind. Most kinds
 * return from inside the switch as an invalid request; a busy model is marked as a capacity
 * problem instead, and other falls through to the general message with an unknown retry kind.
 */
#include "app/services/ondevice/OnDeviceFailure.h"

#include "app/services/settings/LocalModelAddress.h"

#include <QLocale>

namespace ww {

namespace {

CorrectionError invalidRequest(QString message) { return CorrectionError(std::move(message), RetryKind::invalidRequest); }

} // namespace

CorrectionError OnDeviceFailure::correctionError(const Localizer &localizer, const QString &serverAddress) const
{
    switch (kind_) {
    case Kind::textTooLong: {
        // The number is a text argument written with grouping for the resolved language: 1,200 or 1.200.
        const QString limit = QLocale(localizer.resolvedLanguage()).toString(static_cast<qlonglong>(maxPromptLength));
        return invalidRequest(localizer.format(QStringLiteral("onDevice.textTooLong"), {limit}));
    }
    // Both kinds share one text, so the message does not show whether a length limit or the
    // model's context was exceeded.
    case Kind::instructionsTooLong:
    case Kind::contextSizeExceeded:
        return invalidRequest(localizer.text(QStringLiteral("onDevice.instructionsTooLong")));
    case Kind::guardrailViolation:
        return invalidRequest(
            QStringLiteral("The on-device model declined this text (safety guardrails). No correction was applied."));
    case Kind::unsupportedLanguage:
        return invalidRequest(QStringLiteral("The on-device model does not support this language."));
    case Kind::rateLimited:
        return CorrectionError(QStringLiteral("The on-device model is busy. Try again in a moment."), RetryKind::capacity);
    case Kind::unavailable:
        // The address goes through shownLocalModelAddress first, so the message carries its
        // display form, not the raw setting.
        return invalidRequest(
            QStringLiteral("The model on this computer is not available. Check that a local model server runs at %1.")
                .arg(shownLocalModelAddress(serverAddress)));
    // Listed by name with no default label, so a compiler that warns about switches can point out
    // a newly added kind.
    case Kind::other:
        break;
    }
    return CorrectionError(QStringLiteral("The on-device model failed to respond."), RetryKind::unknown);
}

} // namespace ww
