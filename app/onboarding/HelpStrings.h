#pragma once

#include "app/services/localization/Localizer.h"
#include "core/correction/Enumerations.h"
#include "core/correction/ModelInfo.h"

#include <QString>
#include <QUrl>

namespace ww {

// Every text of the help window in one interface language. The texts are looked up once; the
// functions that take a value keep the localizer and look their key up on each call.
struct HelpStrings {
    QString title;
    QString gotIt;
    QString apiKeyTitle;
    QString apiKeyIntro;
    QString providersHeading;
    QString getKey;
    QString getFreeKey;
    QString apiKeyStep1;
    QString apiKeyStep2;
    QString apiKeyStep3;
    QString freeTipTitle;
    QString freeTipText;
    QString storageTitle;
    QString storageText;
    QString useTitle;
    QString inAppTitle;
    QString inAppChoose;
    QString inAppNote;
    QString inAppStep1;
    QString inAppStep1NoTray;
    QString inAppStep3;
    QString inAppStep4;
    QString globalTitle;
    QString globalIntro;
    QString globalStep1;
    QString globalStep3;
    QString globalStep4;
    QString indicatorTitle;
    QString indicatorWorking;
    QString indicatorReplaced;
    QString indicatorCopied;
    QString indicatorUnchanged;
    QString indicatorError;
    QString indicatorStyleIntro;
    QString indicatorPill;
    QString indicatorCard;
    QString pasteTitle;
    QString pasteText;
    QString safetyTitle;
    QString safetyText;
    QString terminalTitle;
    QString terminalText;
    QString serviceTitle;
    QString serviceText;
    QString tipTitle;
    QString tipText;
    QString customizeTitle;
    QString waylandTitle;
    QString waylandText;
    QString accessibilityTitle;
    QString accessibilityText;
    QString stylesTitle;
    QString stylesIntro;
    QString rulesTitle;
    QString rulesText;
    QString presetsTitle;
    QString presetsText;
    QString modelsTitle;
    QString modelsIntro;
    QString paidModels;
    QString freeModels;
    QString onDeviceTitle;
    QString onDeviceText;
    QString fallbackTitle;
    QString fallbackText;
    QString settingsTitle;
    QString settingsGeneral;
    QString settingsProviders;
    QString settingsCorrection;
    QString settingsSound;
    QString settingsUsage;
    QString shortcutsTitle;
    QString shortcutSubmit;
    // The editor's key for a correction, in the words its window uses.
    QString submitKeys;
    QString shortcutGlobal;
    QString shortcutCustomizable;
    QString shortcutSettings;
    QString shortcutUndo;
    QString shortcutNotSet;
    QString troubleTitle;
    QString troubleNoReactionTitle;
    QString troubleNoReactionText;
    QString troubleOtherCopyTitle;
    QString troubleOtherCopyText;
    QString troubleKeychainTitle;
    QString troubleKeychainText;
    QString troubleNotReplacedTitle;
    QString troubleNotReplacedText;

    explicit HelpStrings(const Localizer &localizer);

    // The texts with a key combination put in.
    QString inAppStep2(const QString &keys) const;
    QString globalStep2(const QString &shortcut) const;
    QString globalStep2Wayland(const QString &shortcut) const;
    QString globalManual(const QString &keys) const;
    QString customizeText(const QString &shortcut) const;
    // The tip on undoing, naming the key that undoes while the card shows.
    QString tipTextWithKey(const QString &keys) const;
    QString settingsIntro(const QString &keys) const;
    QString settingsIntroNoTray(const QString &keys) const;
    QString troubleOtherCopyTextNoTray(const QString &keys) const;

    QString styleName(WritingStyle style) const;
    QString styleDescription(WritingStyle style) const;
    QString modelDescription(const ModelInfo &model) const;
    QString modelName(const ModelInfo &model) const; // the on-device model's in this language

    static QString providerName(Provider provider);
    static QUrl providerKeyURL(Provider provider);

private:
    QString withKeys(const QString &key, const QString &keys) const;

    Localizer localizer_;
};

} // namespace ww
