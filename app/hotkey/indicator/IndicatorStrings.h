#pragma once

#include "app/hotkey/indicator/IndicatorState.h"
#include "app/services/localization/Localizer.h"
#include "app/services/ondevice/OnDeviceStatus.h"
#include "core/correction/Enumerations.h"
#include "core/correction/ModelInfo.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ww {

// Every text of the floating indicator and of the states the correction flow shows on it. Plain
// texts are looked up once, in the localizer's language; the functions look up when called.
class IndicatorStrings {
public:
    explicit IndicatorStrings(Localizer localizer);

    QString correcting;
    QString replaced;
    QString copied;
    QString unchanged;
    QString restored;
    QString selectTextFirst;
    QString accessibilityRequired;
    QString keychainUnreadable;
    QString focusChanged;
    QString notConfirmed;
    QString notRestored;
    QString pasteFailed;
    QString clipboardUnreadable;
    QString pasteNotTaken;
    // Why a selection could not be read.
    QString unreadableClipboard;
    QString unreadableKeys;
    QString unreadableTerminal;
    QString unreadableWindow;
    QString unreadableLate;
    QString unreadableNotHandedOver;
    QString unreadableTooLong;
    QString timedOut;
    QString alreadyWorking;
    QString activeAppUnavailable;
    QString shortcutUnavailable;
    QString undoUnavailable;
    QString undoFailed;
    QString undo;
    QString review;
    QString openSettings;
    QString openSystemSettings;

    // "Add your OpenAI API key …" for a provider's display name.
    QString missingKey(const QString &providerName) const;
    QString correctionFailed(const QString &providerName, const QString &message) const;
    // A correction that wanted the model on this computer: switched off (no reason), or why it is not available.
    QString onDeviceUnavailable(std::optional<OnDeviceUnavailableReason> reason, const QString &address) const;
    // "Press Ctrl+Shift+Z to undo" for the key's display text.
    QString undoKey(const QString &keys) const;
    QString edits(std::int64_t count) const;
    QString duration(std::int64_t milliseconds) const;
    QString providerName(Provider provider) const;
    QString modelName(const ModelInfo &model) const; // the on-device model's in this language
    QString styleName(WritingStyle style) const;

    QString doneText(DoneKind kind) const;
    QString actionTitle(IndicatorAction action) const;

private:
    Localizer localizer_;
};

} // namespace ww
