/*
 * Looks up the update section's fixed texts once and keeps a copy of the localizer for the texts
 * built around a value. For the last-check row, date() writes the moment as text and lastChecked()
 * sets that text, or never, into the translated label.
 */
#include "app/settings/UpdateStrings.h"

#include "app/services/localization/Conventions.h"

namespace ww {

UpdateStrings::UpdateStrings(const Localizer &localizer)
    : sectionTitle(localizer.text(QStringLiteral("update.section"))),
      automaticChecks(localizer.text(QStringLiteral("update.automatic"))),
      automaticInstall(localizer.text(QStringLiteral("update.automaticInstall"))),
      checkNow(localizer.text(QStringLiteral("update.checkNow"))),
      never(localizer.text(QStringLiteral("update.never"))),
      localizer_(localizer)
{
}

QString UpdateStrings::lastChecked(const QString &dateText) const
{
    return localizer_.format(QStringLiteral("update.lastChecked"), {dateText});
}

QString UpdateStrings::date(const QDateTime &when) const
{
    return conventions::dateTime(localizer_, when);
}

} // namespace ww
