#pragma once

#include "app/services/localization/Localizer.h"
#include "app/services/ondevice/OnDeviceStatus.h"
#include "core/correction/Enumerations.h"
#include "core/correction/ModelInfo.h"

#include <QString>

#include <optional>

namespace ww {

// Every text of the editor window and its review panel, ready in one language. Plain texts are
// looked up once; the text-making members look their key up on each call, in the language this
// value was built with, so an old value keeps its language after a change.
class MainStrings {
public:
    explicit MainStrings(const Localizer &localizer);

    QString emptyInput;
    QString missingKey(const QString &providerName) const;
    QString keychainUnreadable;
    QString keyringNoAnswer;
    // A correction that wanted the model on this computer: switched off (no reason), or why it is not available.
    QString onDeviceUnavailable(std::optional<OnDeviceUnavailableReason> reason, const QString &address) const;
    QString presetSaveFailed;
    QString presetDeleteFailed;
    QString deletePreset;
    QString deletePresetQuestion(const QString &presetName) const;
    QString deletePresetDetail;
    QString deleteButton;
    // Asked before the text the user typed in the editor is lost.
    QString unkeptTextQuit;
    QString unkeptTextReview;
    QString unkeptTextDetail;
    QString unkeptCorrectionQuit;
    QString unkeptCorrectionReview;
    QString unkeptCorrectionDetail;
    QString showCorrection;
    QString quit;
    QString inputPlaceholder;
    QString inputName;
    QString correct;
    QString correcting;
    QString readingKey;
    QString model;
    QString style;
    QString language;
    QString preset;
    QString customPreset;
    QString savePreset;
    QString presetNamePrompt;
    QString presetNameField;
    QString presetNameRequired;
    QString save;
    QString cancel;
    QString paidModels;
    QString freeModels;
    QString noModels;
    // Said once in the window when the desktop shows no tray icons.
    QString noTrayNotice;
    QString openSettings;
    QString addKey; // opens the settings at the API keys
    QString help;
    QString retryPrompt(const QString &modelName) const;
    QString retryWithFreeModel;
    QString dismiss;
    QString reviewChanges;
    QString editsAccepted(int accepted, int total) const;
    QString acceptAll;
    QString rejectAll;
    QString clear;
    QString copyAccepted;
    QString copied;
    QString replaceInput;
    QString restoreOriginal;
    QString noChangesTitle;
    QString noChangesBody;
    // What pressing an edit's toggle does, with the edit it does it to (empty sides as emptyEdit).
    QString acceptEdit(const QString &removed, const QString &added) const;
    QString rejectEdit(const QString &removed, const QString &added) const;
    QString emptyEdit = QStringLiteral("\u2205");
    // What an edit's two lines say to a screen reader: the words that go and those that come, or,
    // once the edit is rejected, the words kept and the suggestion left out.
    QString removedWords(const QString &words, bool accepted) const;
    QString addedWords(const QString &words, bool accepted) const;
    // Language, then model, "%.1fs" and "$%.4f" as present, joined with " · "; numbers in this language.
    // A language the detector could not tell is left out: its bare name reads as an error.
    QString reviewMeta(DetectedLanguage language, const std::optional<QString> &modelName,
                       std::optional<double> seconds, std::optional<double> cost) const;
    QString autoLanguage(const QString &detectedLanguageName) const;
    QString autoLanguageUndetected; // the automatic entry while there is no text to detect from
    QString correctShortcut;        // the key that runs a correction, as users name it
    QString providerName(Provider provider) const;
    QString modelName(const ModelInfo &model) const; // the on-device model's in this language
    QString styleName(WritingStyle style) const;
    QString languageName(DetectedLanguage language) const;

    const Localizer &localizer() const { return localizer_; }

private:
    Localizer localizer_;
};

} // namespace ww
