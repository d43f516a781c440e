#pragma once

#include "app/services/localization/Localizer.h"
#include "app/services/ondevice/OnDeviceStatus.h"
#include "app/services/settings/SettingsStore.h"
#include "app/settings/UpdateStrings.h"
#include "core/correction/Enumerations.h"
#include "core/correction/ModelInfo.h"

#include <QString>
#include <QUrl>

namespace ww {

// Every text of the settings window in one app language. The plain texts are looked up once; the
// functions look their key up at each call through the localizer they were built from, so a value
// keeps speaking its language until a new one replaces it.
class SettingsStrings {
public:
    explicit SettingsStrings(const Localizer &localizer);

    QString windowTitle;
    QString tabGeneral;
    QString tabProviders;
    QString tabCorrection;
    QString tabSound;
    QString tabUsage;
    QString shortcut;
    QString autoPaste;
    QString autoPasteHint;
    QString keepOnClipboard;
    QString keepOnClipboardHint;
    QString launchAtLogin;
    QString launchAtLoginFailed;
    QString appLanguage;
    QString indicatorStyle;
    QString keyPlaceholder;
    QString getKey;
    QString testKey;
    QString testing;
    QString testPassed;
    QString testFailedGeneric;
    QString keyRejected;
    QString keyRequired;
    QString saveKeys;
    QString revert;
    QString saveFailed;
    QString loadFailed; // the key store could not be read: not a failed save
    QString keysSaved;
    QString addressSaved; // the server address was saved, and no key changed
    QString addressNotSaved; // Save met a server address that cannot be used
    QString addressDraft; // below a typed server address that is not saved yet
    // Settings changes not in the settings file: still to be written, or never to be.
    QString changesPending;
    QString changesRefused;
    // The question when the window closes with key drafts not saved.
    QString unsavedKeysQuestion;
    QString unsavedKeysDetail;
    QString unsavedAddressQuestion;
    QString unsavedAddressDetail;
    QString unsavedKeysAndAddressQuestion;
    QString unsavedKeysAndAddressDetail;
    QString rejectedKeyQuestion;
    QString rejectedKeyDetail;
    QString discardKeys;
    QString onDeviceTitle;
    QString onDeviceToggle;
    QString onDeviceHint;
    QString onDeviceAddress; // label of the local model server's address field
    QString onDeviceModel; // label of the picker of the server's models
    QString defaultModel;
    QString defaultStyle;
    QString noModels;
    QString customRules;
    QString customRulesHint;
    QString soundEnabled;
    QString volume;
    QString totalRequests;
    QString successRate;
    QString averageDuration;
    QString estimatedCost;
    QString byProvider;
    QString requests;
    QString request; // after a count of exactly one
    QString tokens;
    QString averageTime;
    QString cost;
    QString costNote;
    QString recentActivity;
    QString noActivity;
    QString completed;
    QString failed;
    QString exportCSV;
    QString clearHistory;
    QString clearConfirmTitle;
    QString clearConfirmBody;
    QString clearConfirmAction;
    QString cancel;
    QString exportFailed;
    QString clearFailed;
    QString historyUnreadable;
    QString resetHistory;
    QString resetFailed;
    QString csvFileType; // the save dialog's file-type filter
    UpdateStrings update;

    // "en", "de", "fr" and "tr" (exactly) by their names; anything else, "system" included, as the system choice.
    QString languageName(const QString &code) const;
    // A supported language in its own name ("Deutsch", "Türkçe"), so a user in the wrong language finds theirs.
    static QString languageOwnName(const QString &code);
    QString indicatorStyleName(IndicatorStyle style) const;
    QString providerLabel(Provider provider) const;
    QString modelName(const ModelInfo &model) const; // the on-device model's in this language
    QString providerKeyHint(Provider provider) const;
    QUrl providerKeyURL(Provider provider) const;
    // Names the local model server's address.
    QString onDeviceUnavailable(OnDeviceUnavailableReason reason, const QString &address) const;
    QString styleName(WritingStyle style) const;
    QString volumePercent(int percent) const;
    QString lastDays(int days) const;
    // "Saved to …" for the exported file's path as the system writes it.
    QString exported(const QString &path) const;

    // Writes the window's numbers, money and dates (see conventions).
    const Localizer &localizer() const { return localizer_; }

private:
    Localizer localizer_;
};

} // namespace ww
