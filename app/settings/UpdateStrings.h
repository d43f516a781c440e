#pragma once

#include "app/services/localization/Localizer.h"

#include <QDateTime>
#include <QString>

namespace ww {

// The texts of the update section, in one app language.
class UpdateStrings {
public:
    explicit UpdateStrings(const Localizer &localizer);

    QString sectionTitle;
    QString automaticChecks;
    QString automaticInstall;
    QString checkNow;
    QString never;

    // The last-check row's label around a date text (or `never`).
    QString lastChecked(const QString &dateText) const;
    // The last check's date as the app language writes dates.
    QString date(const QDateTime &when) const;

private:
    Localizer localizer_;
};

} // namespace ww
