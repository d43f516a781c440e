/*
 * Looks up the help window's fixed texts in one pass when it is built and keeps them as plain
 * strings, so reading one later costs no lookup. Texts that depend on a shortcut, a style or a
 * model are made on request from the localizer kept beside them, and those with a key combination
 * pass through one shared helper. The stored strings do not follow a change of language: a new
 * object is built from another localizer and handed over whole, as HelpModel::setStrings expects.
 * Provider names and key pages come from functions that take no localizer.
 */
#include "app/onboarding/HelpStrings.h"

#include "app/services/settings/ProviderDisplayName.h"
#include "app/services/settings/ProviderKeyURL.h"

namespace ww {

// The initializers read the parameter and not localizer_, because members are initialized in the
// order of their declaration and localizer_ is declared last, so it does not exist yet while the
// texts are looked up. A member left out of this list still compiles and stays an empty string.
// Not all entries begin with help: the labels for getting a key, the paid and free models, the
// submit key and the missing shortcut come from entries under settings, main and menu, so
// rewording one of those changes the help too.
HelpStrings::HelpStrings(const Localizer &localizer)
    : title(localizer.text(QStringLiteral("help.title")))
    , gotIt(localizer.text(QStringLiteral("help.gotIt")))
    , apiKeyTitle(localizer.text(QStringLiteral("help.apiKey.title")))
    , apiKeyIntro(localizer.text(QStringLiteral("help.apiKey.intro")))
    , providersHeading(localizer.text(QStringLiteral("help.apiKey.providers")))
    , getKey(localizer.text(QStringLiteral("settings.getKey")))
    , getFreeKey(localizer.text(QStringLiteral("help.apiKey.getFreeKey")))
    , apiKeyStep1(localizer.text(QStringLiteral("help.apiKey.step1")))
    , apiKeyStep2(localizer.text(QStringLiteral("help.apiKey.step2")))
    , apiKeyStep3(localizer.text(QStringLiteral("help.apiKey.step3")))
    , freeTipTitle(localizer.text(QStringLiteral("help.freeTip.title")))
    , freeTipText(localizer.text(QStringLiteral("help.freeTip.text")))
    , storageTitle(localizer.text(QStringLiteral("help.storage.title")))
    , storageText(localizer.text(QStringLiteral("help.storage.text")))
    , useTitle(localizer.text(QStringLiteral("help.use.title")))
    , inAppTitle(localizer.text(QStringLiteral("help.inApp.title")))
    , inAppChoose(localizer.text(QStringLiteral("help.inApp.choose")))
    , inAppNote(localizer.text(QStringLiteral("help.inApp.note")))
    , inAppStep1(localizer.text(QStringLiteral("help.inApp.step1")))
    , inAppStep1NoTray(localizer.text(QStringLiteral("help.inApp.step1NoTray")))
    , inAppStep3(localizer.text(QStringLiteral("help.inApp.step3")))
    , inAppStep4(localizer.text(QStringLiteral("help.inApp.step4")))
    , globalTitle(localizer.text(QStringLiteral("help.global.title")))
    , globalIntro(localizer.text(QStringLiteral("help.global.intro")))
    , globalStep1(localizer.text(QStringLiteral("help.global.step1")))
    , globalStep3(localizer.text(QStringLiteral("help.global.step3")))
    , globalStep4(localizer.text(QStringLiteral("help.global.step4")))
    , indicatorTitle(localizer.text(QStringLiteral("help.indicator.title")))
    , indicatorWorking(localizer.text(QStringLiteral("help.indicator.working")))
    , indicatorReplaced(localizer.text(QStringLiteral("help.indicator.replaced")))
    , indicatorCopied(localizer.text(QStringLiteral("help.indicator.copied")))
    , indicatorUnchanged(localizer.text(QStringLiteral("help.indicator.unchanged")))
    , indicatorError(localizer.text(QStringLiteral("help.indicator.error")))
    , indicatorStyleIntro(localizer.text(QStringLiteral("help.indicator.styleIntro")))
    , indicatorPill(localizer.text(QStringLiteral("help.indicator.pill")))
    , indicatorCard(localizer.text(QStringLiteral("help.indicator.card")))
    , pasteTitle(localizer.text(QStringLiteral("help.paste.title")))
    , pasteText(localizer.text(QStringLiteral("help.paste.text")))
    , safetyTitle(localizer.text(QStringLiteral("help.safety.title")))
    , safetyText(localizer.text(QStringLiteral("help.safety.text")))
    , terminalTitle(localizer.text(QStringLiteral("help.terminal.title")))
    , terminalText(localizer.text(QStringLiteral("help.terminal.text")))
    , serviceTitle(localizer.text(QStringLiteral("help.service.title")))
    , serviceText(localizer.text(QStringLiteral("help.service.text")))
    , tipTitle(localizer.text(QStringLiteral("help.tip.title")))
    , tipText(localizer.text(QStringLiteral("help.tip.text")))
    , customizeTitle(localizer.text(QStringLiteral("help.customize.title")))
    , waylandTitle(localizer.text(QStringLiteral("help.wayland.title")))
    , waylandText(localizer.text(QStringLiteral("help.wayland.text")))
    , accessibilityTitle(localizer.text(QStringLiteral("help.accessibility.title")))
    , accessibilityText(localizer.text(QStringLiteral("help.accessibility.text")))
    , stylesTitle(localizer.text(QStringLiteral("help.styles.title")))
    , stylesIntro(localizer.text(QStringLiteral("help.styles.intro")))
    , rulesTitle(localizer.text(QStringLiteral("help.rules.title")))
    , rulesText(localizer.text(QStringLiteral("help.rules.text")))
    , presetsTitle(localizer.text(QStringLiteral("help.presets.title")))
    , presetsText(localizer.text(QStringLiteral("help.presets.text")))
    , modelsTitle(localizer.text(QStringLiteral("help.models.title")))
    , modelsIntro(localizer.text(QStringLiteral("help.models.intro")))
    , paidModels(localizer.text(QStringLiteral("main.paidModels")))
    , freeModels(localizer.text(QStringLiteral("main.freeModels")))
    , onDeviceTitle(localizer.text(QStringLiteral("help.onDevice.title")))
    , onDeviceText(localizer.text(QStringLiteral("help.onDevice.text")))
    , fallbackTitle(localizer.text(QStringLiteral("help.fallback.title")))
    , fallbackText(localizer.text(QStringLiteral("help.fallback.text")))
    , settingsTitle(localizer.text(QStringLiteral("help.settings.title")))
    , settingsGeneral(localizer.text(QStringLiteral("help.settings.general")))
    , settingsProviders(localizer.text(QStringLiteral("help.settings.providers")))
    , settingsCorrection(localizer.text(QStringLiteral("help.settings.correction")))
    , settingsSound(localizer.text(QStringLiteral("help.settings.sound")))
    , settingsUsage(localizer.text(QStringLiteral("help.settings.usage")))
    , shortcutsTitle(localizer.text(QStringLiteral("help.shortcuts.title")))
    , shortcutSubmit(localizer.text(QStringLiteral("help.shortcuts.submit")))
    , submitKeys(localizer.text(QStringLiteral("main.correctShortcut")))
    , shortcutGlobal(localizer.text(QStringLiteral("help.shortcuts.global")))
    , shortcutCustomizable(localizer.text(QStringLiteral("help.shortcuts.customizable")))
    , shortcutSettings(localizer.text(QStringLiteral("help.shortcuts.settings")))
    , shortcutUndo(localizer.text(QStringLiteral("help.shortcuts.undo")))
    , shortcutNotSet(localizer.text(QStringLiteral("menu.shortcutNotSet")))
    , troubleTitle(localizer.text(QStringLiteral("help.trouble.title")))
    , troubleNoReactionTitle(localizer.text(QStringLiteral("help.trouble.noReaction.title")))
    , troubleNoReactionText(localizer.text(QStringLiteral("help.trouble.noReaction.text")))
    , troubleOtherCopyTitle(localizer.text(QStringLiteral("help.trouble.otherCopy.title")))
    , troubleOtherCopyText(localizer.text(QStringLiteral("help.trouble.otherCopy.text")))
    , troubleKeychainTitle(localizer.text(QStringLiteral("help.trouble.keychain.title")))
    , troubleKeychainText(localizer.text(QStringLiteral("help.trouble.keychain.text")))
    , troubleNotReplacedTitle(localizer.text(QStringLiteral("help.trouble.notReplaced.title")))
    , troubleNotReplacedText(localizer.text(QStringLiteral("help.trouble.notReplaced.text")))
    , localizer_(localizer)
{
}

// Has the localizer put keys into the text named by key, as the single argument of a one-element
// list. Both parameters are QString, so swapping them compiles: key is the entry's name, such as
// help.tip.textWithKey, while keys is what the user reads, such as Ctrl+Z. The text is made anew
// on each call, so a changed shortcut needs no new HelpStrings.
QString HelpStrings::withKeys(const QString &key, const QString &keys) const
{
    return localizer_.format(key, {keys});
}

// The argument must already be fit for display: it is neither checked nor translated here, and an
// empty one is passed on as it is.
QString HelpStrings::inAppStep2(const QString &keys) const { return withKeys(QStringLiteral("help.inApp.step2"), keys); }
// A value taken from HelpModel::shortcut() can be the shortcutNotSet text, which then stands in
// the sentence where the keys would.
QString HelpStrings::globalStep2(const QString &shortcut) const { return withKeys(QStringLiteral("help.global.step2"), shortcut); }
QString HelpStrings::globalManual(const QString &keys) const { return withKeys(QStringLiteral("help.global.manual"), keys); }
QString HelpStrings::customizeText(const QString &shortcut) const { return withKeys(QStringLiteral("help.customize.text"), shortcut); }
// The stored tipText is the tip's other entry, which takes no key.
QString HelpStrings::tipTextWithKey(const QString &keys) const { return withKeys(QStringLiteral("help.tip.textWithKey"), keys); }
QString HelpStrings::settingsIntro(const QString &keys) const { return withKeys(QStringLiteral("help.settings.intro"), keys); }
// This is an entry of its own and not an addition to help.settings.intro, so a change of wording
// that concerns both has to be made in both.
QString HelpStrings::settingsIntroNoTray(const QString &keys) const
{
    return withKeys(QStringLiteral("help.settings.introNoTray"), keys);
}
// Takes the Wayland entry without a check. HelpStrings knows nothing of the session, so the caller
// chooses between this and globalStep2.
QString HelpStrings::globalStep2Wayland(const QString &shortcut) const
{
    return withKeys(QStringLiteral("help.global.step2Wayland"), shortcut);
}
// Its counterpart troubleOtherCopyText takes no key, which is why that one is a stored string and
// this one a function.
QString HelpStrings::troubleOtherCopyTextNoTray(const QString &keys) const
{
    return withKeys(QStringLiteral("help.trouble.otherCopy.textNoTray"), keys);
}

// The entry's name is built from the style's raw value: a raw value of x would look up style.x. A
// renamed raw value or a new style therefore needs a matching entry, and the compiler cannot
// notice a missing one.
QString HelpStrings::styleName(WritingStyle style) const
{
    return localizer_.text(QStringLiteral("style.") + rawValue(style));
}

// Uses the same raw value under another prefix, so a style needs two entries, one for its name and
// one for this description.
QString HelpStrings::styleDescription(WritingStyle style) const
{
    return localizer_.text(QStringLiteral("help.styles.") + rawValue(style));
}

QString HelpStrings::modelName(const ModelInfo &model) const
{
    return modelDisplayName(model, localizer_);
}

// The model's id is part of the entry's name: an id of x would look up model.desc.x. Changing an
// id therefore means renaming its entry as well.
QString HelpStrings::modelDescription(const ModelInfo &model) const
{
    return localizer_.text(QStringLiteral("model.desc.") + model.id);
}

QString HelpStrings::providerName(Provider provider)
{
    return providerDisplayName(provider);
}

QUrl HelpStrings::providerKeyURL(Provider provider)
{
    // The ww:: is needed: inside the class the bare name finds this static member first, and the
    // function would call itself without end.
    return ww::providerKeyURL(provider);
}

} // namespace ww
