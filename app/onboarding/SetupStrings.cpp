/*
 * Holds the setup window's texts, looked up once for one language, and builds on request those
 * that depend on a shortcut or on why the local model is unavailable. SetupViewModel keeps one of
 * these, picks from it according to its state and swaps it whole when it is given new texts, so no
 * text is altered in place.
 */
#include "app/onboarding/SetupStrings.h"

#include "app/services/ondevice/OnDeviceReasonText.h"
#include "app/services/settings/ProviderDisplayName.h"
#include "app/services/settings/ProviderKeyURL.h"

namespace ww {

// localizer_ is declared last and so is initialized after the texts, which is why they are looked
// up through the parameter. Some entries lie under settings and common, so rewording one of those
// changes this window too; settings.getKey is also used by HelpStrings.
SetupStrings::SetupStrings(const Localizer &localizer)
    : windowTitle(localizer.text(QStringLiteral("setup.title")))
    , intro(localizer.text(QStringLiteral("setup.intro")))
    , introLocalModel(localizer.text(QStringLiteral("setup.introLocalModel")))
    , accessibilityTitle(localizer.text(QStringLiteral("setup.accessibilityTitle")))
    , accessibilityDetail(localizer.text(QStringLiteral("setup.accessibilityDetail")))
    , accessibilityGranted(localizer.text(QStringLiteral("setup.accessibilityGranted")))
    , openSystemSettings(localizer.text(QStringLiteral("common.openSystemSettings")))
    , keyTitle(localizer.text(QStringLiteral("setup.keyTitle")))
    , keyDetail(localizer.text(QStringLiteral("setup.keyDetail")))
    , keyOptional(localizer.text(QStringLiteral("setup.keyOptional")))
    , keyPresent(localizer.text(QStringLiteral("setup.keyPresent")))
    , keyStoredUntested(localizer.text(QStringLiteral("setup.keyStoredUntested")))
    , provider(localizer.text(QStringLiteral("setup.provider")))
    , keyPlaceholder(localizer.text(QStringLiteral("settings.keyPlaceholder")))
    , getKey(localizer.text(QStringLiteral("settings.getKey")))
    , testKey(localizer.text(QStringLiteral("settings.testKey")))
    , testing(localizer.text(QStringLiteral("settings.testing")))
    , testPassed(localizer.text(QStringLiteral("settings.testPassed")))
    , saveKey(localizer.text(QStringLiteral("setup.saveKey")))
    , skip(localizer.text(QStringLiteral("setup.skip")))
    , done(localizer.text(QStringLiteral("setup.done")))
    , stepDone(localizer.text(QStringLiteral("setup.stepDone")))
    , stepNotDone(localizer.text(QStringLiteral("setup.stepNotDone")))
    , stepOptional(localizer.text(QStringLiteral("setup.stepOptional")))
    , keyRequired(localizer.text(QStringLiteral("settings.keyRequired")))
    , saveFailed(localizer.text(QStringLiteral("settings.saveFailed")))
    , testFailedGeneric(localizer.text(QStringLiteral("settings.testFailedGeneric")))
    , tryTitle(localizer.text(QStringLiteral("setup.tryTitle")))
    , tryNoShortcut(localizer.text(QStringLiteral("setup.tryNoShortcut")))
    , trySample(localizer.text(QStringLiteral("setup.trySample")))
    , trySampleName(localizer.text(QStringLiteral("setup.trySampleName")))
    , keyRejected(localizer.text(QStringLiteral("settings.keyRejected")))
    , localModel(localizer.text(QStringLiteral("setup.localModel")))
    , useLocalModel(localizer.text(QStringLiteral("setup.useLocalModel")))
    , localModelOn(localizer.text(QStringLiteral("setup.localModelOn")))
    , unsavedKeyQuestion(localizer.text(QStringLiteral("setup.unsavedKeyQuestion")))
    , unsavedKeyDetail(localizer.text(QStringLiteral("setup.unsavedKeyDetail")))
    , rejectedKeyQuestion(localizer.text(QStringLiteral("settings.rejectedKeyQuestion")))
    , rejectedKeyDetail(localizer.text(QStringLiteral("settings.rejectedKeyDetail")))
    , discardKey(localizer.text(QStringLiteral("setup.discardKey")))
    , cancel(localizer.text(QStringLiteral("common.cancel")))
    , localizer_(localizer)
{
}

// Chooses between two whole entries, and either one gets the shortcut as its only argument. There
// is no wording here for a missing shortcut: SetupViewModel::tryDetail answers with tryNoShortcut
// before it gets this far.
QString SetupStrings::tryDetail(const QString &shortcut, bool wayland) const
{
    return localizer_.format(wayland ? QStringLiteral("setup.tryDetailWayland") : QStringLiteral("setup.tryDetail"), {shortcut});
}

QString SetupStrings::localModelUnavailable(OnDeviceUnavailableReason reason, const QString &address) const
{
    // Setup has no address field of its own: the settings have.
    return onDeviceUnavailableText(localizer_, reason, address, OnDeviceTextPlace::outsideSettings);
}

// Static because no localizer is involved, so a provider can be named without building the texts.
QString SetupStrings::providerName(Provider provider)
{
    return providerDisplayName(provider);
}

QUrl SetupStrings::providerKeyURL(Provider provider)
{
    // Without ww:: the name would find this static member and not the function outside the class,
    // and the call would recurse without end.
    return ww::providerKeyURL(provider);
}

} // namespace ww
