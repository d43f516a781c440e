#pragma once

#include "app/flow/localization/Localizer.h"
#include "core/correction/Enumerations.h"

#include <QString>
#include <QUrl>

namespace ww {

// Every text of the setup window in one interface language.
struct SetupStrings {
    QString windowTitle;
    QString intro;
    QString accessibilityTitle;
    QString accessibilityDetail;
    QString accessibilityGranted;
    QString openSystemSettings;
    QString keyTitle;
    QString keyDetail;
    QString keyPresent;
    QString provider;
    QString keyPlaceholder;
    QString getKey;
    QString testKey;
    QString testing;
    QString testPassed;
    QString saveKey;
    QString skip;
    QString done;
    QString keyRequired;
    QString saveFailed;
    QString testFailedGeneric;
    QString keyRejected;

    explicit SetupStrings(const Localizer &localizer);

    static QString providerName(Provider provider);
    static QUrl providerKeyURL(Provider provider);
};

} // namespace ww
