#pragma once

#include "app/services/localization/Localizer.h"
#include "app/services/ondevice/OnDeviceStatus.h"
#include "core/correction/Enumerations.h"

#include <QString>
#include <QUrl>

namespace ww {

// Every text of the setup window in one interface language.
struct SetupStrings {
    QString windowTitle;
    QString intro;
    QString introLocalModel; // the model on this computer is on: only accessibility is needed
    QString accessibilityTitle;
    QString accessibilityDetail;
    QString accessibilityGranted;
    QString openSystemSettings;
    QString keyTitle;
    QString keyDetail;
    QString keyOptional; // no key, and the model on this computer is on
    QString keyPresent;
    QString keyStoredUntested;
    QString provider;
    QString keyPlaceholder;
    QString getKey;
    QString testKey;
    QString testing;
    QString testPassed;
    QString saveKey;
    QString skip;
    QString done;
    QString stepDone;
    QString stepNotDone;
    QString stepOptional;
    QString keyRequired;
    QString saveFailed;
    QString testFailedGeneric;
    QString tryTitle;
    QString tryNoShortcut;
    QString trySample;
    QString trySampleName;
    QString keyRejected;
    QString localModel; // the model on this computer needs no key
    QString useLocalModel;
    QString localModelOn;
    QString unsavedKeyQuestion;
    QString unsavedKeyDetail;
    QString rejectedKeyQuestion;
    QString rejectedKeyDetail;
    QString discardKey;
    QString cancel;

    explicit SetupStrings(const Localizer &localizer);

    // How a correction is made, with the shortcut's display text: pressing it, or in a Wayland
    // session the desktop's way of binding it.
    QString tryDetail(const QString &shortcut, bool wayland) const;

    // Why the model on this computer cannot be switched on, naming its server's address; a server
    // that does not answer is said with where the address is changed.
    QString localModelUnavailable(OnDeviceUnavailableReason reason, const QString &address) const;

    const Localizer &localizer() const { return localizer_; }

    static QString providerName(Provider provider);
    static QUrl providerKeyURL(Provider provider);

private:
    Localizer localizer_;
};

} // namespace ww
