/*
 * Turns text keys into the editor window's wording in one language. The constructor copies the
 * localizer and fills the plain text fields from it, so reading them later needs no lookup.
 * Wording that depends on a name, a count, a choice or an edit is made on each call from the same
 * copy, by filling a pattern or by picking a key. A change of language therefore takes a new
 * object, which the view model receives through setStrings().
 */
#include "app/editor/MainStrings.h"

#include "app/services/localization/Conventions.h"
#include "app/services/ondevice/OnDeviceReasonText.h"
#include "app/services/settings/ProviderDisplayName.h"

#include <QStringList>

namespace ww {

// A plain text field added to the header also needs its line here, or it stays an empty QString.
// emptyEdit is the exception: its initializer in the header sets it, the same in every language.
MainStrings::MainStrings(const Localizer &localizer) : localizer_(localizer)
{
    // Puts "main." before the name, so "emptyInput" is looked up as "main.emptyInput". Texts under
    // another prefix go to the localizer with their whole key.
    auto text = [&](const char *member) { return localizer_.text(QStringLiteral("main.") + QLatin1String(member)); };
    emptyInput = text("emptyInput");
    keyringNoAnswer = text("keyringNoAnswer");
    keychainUnreadable = localizer_.text(QStringLiteral("settings.loadFailed")); // the settings window's words for it
    presetSaveFailed = text("presetSaveFailed");
    presetDeleteFailed = text("presetDeleteFailed");
    deletePreset = text("deletePreset");
    deletePresetDetail = text("deletePresetDetail");
    // The key ends in a word that C++ reserves, so the field cannot carry the same name.
    deleteButton = text("delete");
    unkeptTextQuit = text("unkeptTextQuit");
    unkeptTextReview = text("unkeptTextReview");
    unkeptTextDetail = text("unkeptTextDetail");
    unkeptCorrectionQuit = text("unkeptCorrectionQuit");
    unkeptCorrectionReview = text("unkeptCorrectionReview");
    unkeptCorrectionDetail = text("unkeptCorrectionDetail");
    showCorrection = text("showCorrection");
    quit = localizer_.text(QStringLiteral("common.quit"));
    autoLanguageUndetected = text("autoLanguageUndetected");
    correctShortcut = text("correctShortcut");
    inputPlaceholder = text("inputPlaceholder");
    inputName = text("inputName");
    correct = text("correct");
    correcting = text("correcting");
    readingKey = text("readingKey");
    model = text("model");
    style = text("style");
    language = text("language");
    preset = text("preset");
    customPreset = text("customPreset");
    savePreset = text("savePreset");
    presetNamePrompt = text("presetNamePrompt");
    presetNameField = text("presetNameField");
    presetNameRequired = text("presetNameRequired");
    save = localizer_.text(QStringLiteral("common.save"));
    cancel = localizer_.text(QStringLiteral("common.cancel"));
    paidModels = text("paidModels");
    freeModels = text("freeModels");
    noModels = text("noModels");
    noTrayNotice = text("noTrayNotice");
    openSettings = localizer_.text(QStringLiteral("common.openSettings"));
    addKey = text("addKey");
    help = localizer_.text(QStringLiteral("common.help"));
    retryWithFreeModel = text("retryWithFreeModel");
    dismiss = text("dismiss");
    reviewChanges = text("reviewChanges");
    acceptAll = text("acceptAll");
    rejectAll = text("rejectAll");
    clear = text("clear");
    copyAccepted = text("copyAccepted");
    copied = text("copied");
    replaceInput = text("replaceInput");
    restoreOriginal = text("restoreOriginal");
    noChangesTitle = text("noChangesTitle");
    noChangesBody = text("noChangesBody");
}

QString MainStrings::onDeviceUnavailable(std::optional<OnDeviceUnavailableReason> reason, const QString &address) const
{
    return onDeviceNotUsedText(localizer_, reason, address);
}

// correct() passes the result of providerName() here, so the name is already worded for display.
QString MainStrings::missingKey(const QString &providerName) const
{
    return localizer_.format(QStringLiteral("main.missingKey"), {providerName});
}

QString MainStrings::deletePresetQuestion(const QString &presetName) const
{
    return localizer_.format(QStringLiteral("main.deletePresetQuestion"), {presetName});
}

QString MainStrings::retryPrompt(const QString &modelName) const
{
    return localizer_.format(QStringLiteral("main.retryPrompt"), {modelName});
}

QString MainStrings::editsAccepted(int accepted, int total) const
{
    return localizer_.format(QStringLiteral("main.editsAccepted"), {accepted, total});
}

QString MainStrings::acceptEdit(const QString &removed, const QString &added) const
{
    return localizer_.format(QStringLiteral("main.acceptEdit"), {removed, added});
}

QString MainStrings::rejectEdit(const QString &removed, const QString &added) const
{
    return localizer_.format(QStringLiteral("main.rejectEdit"), {removed, added});
}

// With an edit from "teh" to "the", accepted picks main.removedWords for "teh" and rejected picks
// main.keptWords.
QString MainStrings::removedWords(const QString &words, bool accepted) const
{
    return localizer_.format(accepted ? QStringLiteral("main.removedWords") : QStringLiteral("main.keptWords"), {words});
}

// The other half of the pair: for the same edit, "the" goes into main.addedWords when accepted and
// into main.notAddedWords when rejected. Both calls need the same flag, or the two lines
// contradict each other.
QString MainStrings::addedWords(const QString &words, bool accepted) const
{
    return localizer_.format(accepted ? QStringLiteral("main.addedWords") : QStringLiteral("main.notAddedWords"), {words});
}

// English with no model name, 1.24 seconds and no cost gives "English · 1.2s". With an unknown
// language and the rest absent the result is an empty string.
QString MainStrings::reviewMeta(DetectedLanguage language, const std::optional<QString> &modelName,
                                std::optional<double> seconds, std::optional<double> cost) const
{
    QStringList parts;
    if (language != DetectedLanguage::unknown)
        parts << languageName(language);
    if (modelName)
        parts << *modelName;
    // Tests whether a value is present, not whether it is zero: a cost of 0 is still shown, and
    // only nullopt leaves the part out.
    if (seconds)
        parts << conventions::seconds(localizer_, *seconds);
    if (cost)
        parts << conventions::cost(localizer_, *cost);
    // Joining a list puts the dot only between parts that exist, so a part left out leaves no
    // stray separator.
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString MainStrings::autoLanguage(const QString &detectedLanguageName) const
{
    return localizer_.format(QStringLiteral("main.autoLanguage"), {detectedLanguageName});
}

QString MainStrings::providerName(Provider provider) const
{
    return providerDisplayName(provider, localizer_);
}

QString MainStrings::modelName(const ModelInfo &model) const
{
    return modelDisplayName(model, localizer_);
}

// The key is built from the style's raw value, so a new style or a changed raw value needs a text
// under the matching "style." key.
QString MainStrings::styleName(WritingStyle style) const
{
    return localizer_.text(QStringLiteral("style.") + rawValue(style));
}

// Built like styleName(), from the raw value. reviewMeta() does not call it for the unknown
// language.
QString MainStrings::languageName(DetectedLanguage language) const
{
    return localizer_.text(QStringLiteral("language.") + rawValue(language));
}

} // namespace ww
