/*
 * Turns a Localizer into the settings window's texts. The constructor looks up the fixed texts and
 * hands the same localizer to the nested update texts; it also keeps a copy, which the functions
 * use for texts that depend on a provider, model, style, number or path. Some functions pick or
 * build a key themselves, others pass the localizer on to shared helpers, so names and reasons are
 * worded in one place. Nothing here changes after construction: a language change needs a new
 * value, as the fixed texts would otherwise stay in the old language.
 */
#include "app/settings/SettingsStrings.h"

#include "app/services/ondevice/OnDeviceReasonText.h"

#include "app/services/settings/ProviderDisplayName.h"
#include "app/services/settings/ProviderKeyURL.h"

namespace ww {

namespace {

// Keeps the constructor's list to plain literals. The keys must stay within Latin-1, which is how
// the bytes are read.
QString text(const Localizer &localizer, const char *key)
{
    return localizer.text(QString::fromLatin1(key));
}

} // namespace

// The lookups go through the parameter, not localizer_: that member is declared last, so it is not
// yet constructed while the texts above it are filled. Members initialise in the order of their
// declaration, so a new text belongs at the same place in the header and in this list. A few texts
// use the shared "common." keys, so changing one of those translations can reach beyond this
// window.
SettingsStrings::SettingsStrings(const Localizer &l)
    : windowTitle(text(l, "settings.windowTitle")),
      tabGeneral(text(l, "settings.tabGeneral")),
      tabProviders(text(l, "settings.tabProviders")),
      tabCorrection(text(l, "settings.tabCorrection")),
      tabSound(text(l, "settings.tabSound")),
      tabUsage(text(l, "settings.tabUsage")),
      shortcut(text(l, "settings.shortcut")),
      autoPaste(text(l, "settings.autoPaste")),
      autoPasteHint(text(l, "settings.autoPasteHint")),
      keepOnClipboard(text(l, "settings.keepOnClipboard")),
      keepOnClipboardHint(text(l, "settings.keepOnClipboardHint")),
      launchAtLogin(text(l, "settings.launchAtLogin")),
      launchAtLoginFailed(text(l, "settings.launchAtLoginFailed")),
      appLanguage(text(l, "settings.appLanguage")),
      indicatorStyle(text(l, "settings.indicatorStyle")),
      keyPlaceholder(text(l, "settings.keyPlaceholder")),
      getKey(text(l, "settings.getKey")),
      testKey(text(l, "settings.testKey")),
      testing(text(l, "settings.testing")),
      testPassed(text(l, "settings.testPassed")),
      testFailedGeneric(text(l, "settings.testFailedGeneric")),
      keyRejected(text(l, "settings.keyRejected")),
      keyRequired(text(l, "settings.keyRequired")),
      saveKeys(text(l, "common.save")),
      revert(text(l, "settings.revert")),
      saveFailed(text(l, "settings.saveFailed")),
      loadFailed(text(l, "settings.loadFailed")),
      keysSaved(text(l, "settings.keysSaved")),
      addressSaved(text(l, "settings.addressSaved")),
      addressNotSaved(text(l, "settings.addressNotSaved")),
      addressDraft(text(l, "settings.onDevice.addressDraft")),
      changesPending(text(l, "settings.unsaved.pending")),
      changesRefused(text(l, "settings.unsaved.refused")),
      unsavedKeysQuestion(text(l, "settings.unsavedKeysQuestion")),
      unsavedKeysDetail(text(l, "settings.unsavedKeysDetail")),
      unsavedAddressQuestion(text(l, "settings.unsavedAddressQuestion")),
      unsavedAddressDetail(text(l, "settings.unsavedAddressDetail")),
      unsavedKeysAndAddressQuestion(text(l, "settings.unsavedKeysAndAddressQuestion")),
      unsavedKeysAndAddressDetail(text(l, "settings.unsavedKeysAndAddressDetail")),
      rejectedKeyQuestion(text(l, "settings.rejectedKeyQuestion")),
      rejectedKeyDetail(text(l, "settings.rejectedKeyDetail")),
      discardKeys(text(l, "settings.discardKeys")),
      onDeviceTitle(text(l, "settings.onDevice.title")),
      onDeviceToggle(text(l, "settings.onDevice.toggle")),
      onDeviceHint(text(l, "settings.onDevice.hint")),
      onDeviceAddress(text(l, "settings.onDevice.address")),
      onDeviceModel(text(l, "settings.onDevice.model")),
      defaultModel(text(l, "settings.defaultModel")),
      defaultStyle(text(l, "settings.defaultStyle")),
      noModels(text(l, "settings.noModels")),
      customRules(text(l, "settings.customRules")),
      customRulesHint(text(l, "settings.customRulesHint")),
      soundEnabled(text(l, "settings.soundEnabled")),
      volume(text(l, "settings.volume")),
      totalRequests(text(l, "settings.totalRequests")),
      successRate(text(l, "settings.successRate")),
      averageDuration(text(l, "settings.averageDuration")),
      estimatedCost(text(l, "settings.estimatedCost")),
      byProvider(text(l, "settings.byProvider")),
      requests(text(l, "settings.requests")),
      request(text(l, "settings.request")),
      tokens(text(l, "settings.tokens")),
      averageTime(text(l, "settings.averageTime")),
      cost(text(l, "settings.cost")),
      costNote(text(l, "settings.costNote")),
      recentActivity(text(l, "settings.recentActivity")),
      noActivity(text(l, "settings.noActivity")),
      completed(text(l, "settings.completed")),
      failed(text(l, "settings.failed")),
      exportCSV(text(l, "settings.exportCSV")),
      clearHistory(text(l, "settings.clearHistory")),
      clearConfirmTitle(text(l, "settings.clearConfirmTitle")),
      clearConfirmBody(text(l, "settings.clearConfirmBody")),
      clearConfirmAction(text(l, "common.clear")),
      cancel(text(l, "common.cancel")),
      exportFailed(text(l, "settings.exportFailed")),
      clearFailed(text(l, "settings.clearFailed")),
      historyUnreadable(text(l, "settings.historyUnreadable")),
      resetHistory(text(l, "settings.resetHistory")),
      resetFailed(text(l, "settings.resetFailed")),
      csvFileType(text(l, "settings.csvFileType")),
      update(l),
      localizer_(l)
{
}

QString SettingsStrings::languageName(const QString &code) const
{
    // Only a listed code becomes part of a key, so an unexpected value never produces a lookup for
    // a language without a name. "de" gives "language.de", while "DE" or "pt" falls through to the
    // system text. A newly supported language has to be added here as well.
    for (const char *known : {"en", "de", "fr", "tr"}) {
        if (code == QLatin1String(known))
            return localizer_.text(QStringLiteral("language.") + code);
    }
    return localizer_.text(QStringLiteral("language.system"));
}

QString SettingsStrings::languageOwnName(const QString &code)
{
    // Builds a temporary localizer for the language asked about, so the name comes from that
    // language's own texts: "de" reads "language.de" in German, whatever the window's language is.
    // Being static, it needs no settings texts to exist.
    return Localizer(code, {}).text(QStringLiteral("language.") + code);
}

QString SettingsStrings::indicatorStyleName(IndicatorStyle style) const
{
    // Every style other than card gets the pill's text, so a third style would need its own
    // branch.
    return localizer_.text(style == IndicatorStyle::card ? QStringLiteral("settings.indicatorCard")
                                                         : QStringLiteral("settings.indicatorPill"));
}

QString SettingsStrings::providerLabel(Provider provider) const
{
    // The on-device provider takes its name through the localizer and stands alone, without the
    // label text. The others have their name set into the translated label, which lets each
    // language place it where its grammar wants it.
    if (provider == Provider::apple)
        return providerDisplayName(provider, localizer_);
    return localizer_.format(QStringLiteral("settings.providerLabel"), {providerDisplayName(provider)});
}

QString SettingsStrings::modelName(const ModelInfo &model) const
{
    return modelDisplayName(model, localizer_);
}

QString SettingsStrings::providerKeyHint(Provider provider) const
{
    // Three providers share one translated sentence and differ only in the console name put into
    // it, which is not translated. OpenRouter has a sentence of its own, and the on-device
    // provider, which is not among the key-based ones, shows the same text as onDeviceHint.
    const QString hint = QStringLiteral("settings.keyHint");
    switch (provider) {
    case Provider::openai:
        return localizer_.format(hint, {u"OpenAI Platform"});
    case Provider::anthropic:
        return localizer_.format(hint, {u"Anthropic Console"});
    case Provider::mistral:
        return localizer_.format(hint, {u"Mistral Console"});
    case Provider::openrouter:
        return localizer_.text(QStringLiteral("settings.keyHintOpenRouter"));
    case Provider::apple:
        return localizer_.text(QStringLiteral("settings.onDevice.hint"));
    }
    // Reached only by a value outside the cases above. With no default in the switch, a compiler
    // can warn when a new provider is left out.
    return {};
}

QUrl SettingsStrings::providerKeyURL(Provider provider) const
{
    // The ww:: is needed: inside the class the plain name finds this member first, and the call
    // would recurse without end instead of reaching the free function.
    return ww::providerKeyURL(provider);
}

QString SettingsStrings::onDeviceUnavailable(OnDeviceUnavailableReason reason, const QString &address) const
{
    // The place argument asks the shared helper for the settings window's wording.
    return onDeviceUnavailableText(localizer_, reason, address, OnDeviceTextPlace::settings);
}

QString SettingsStrings::styleName(WritingStyle style) const
{
    // The key is made from the style's raw value, so a new style needs a matching "style." text,
    // and changing a raw value means renaming its key too.
    return localizer_.text(QStringLiteral("style.") + rawValue(style));
}

QString SettingsStrings::volumePercent(int percent) const
{
    // Takes a whole percentage such as shownVolumePercent gives, not the stored 0 to 1 volume. The
    // percent sign and its spacing belong to the translated text.
    return localizer_.format(QStringLiteral("settings.volumePercent"), {percent});
}

QString SettingsStrings::exported(const QString &path) const
{
    // The path is inserted as passed, so the caller converts its separators first, as
    // UsageViewModel::exportCSV does.
    return localizer_.format(QStringLiteral("settings.exported"), {path});
}

QString SettingsStrings::lastDays(int days) const
{
    return localizer_.format(QStringLiteral("settings.lastDays"), {days});
}

} // namespace ww
