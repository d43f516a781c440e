/*
 * Writes values for display with a QLocale built from the localizer's resolved language, not from
 * the system's locale. Percentages and seconds go through the localizer's own texts instead, so
 * each language's table places the sign or unit.
 */
#include "app/services/localization/Conventions.h"

namespace ww::conventions {

QLocale locale(const Localizer &localizer)
{
    return QLocale(localizer.resolvedLanguage());
}

QString number(const Localizer &localizer, std::int64_t value)
{
    return locale(localizer).toString(qlonglong(value));
}

QString count(const Localizer &localizer, std::int64_t value)
{
    QLocale plain = locale(localizer);
    // 1442 becomes "1442" in German, where the default options would give "1.442".
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(qlonglong(value));
}

QString percent(const Localizer &localizer, std::int64_t value)
{
    return localizer.format(QStringLiteral("common.percent"), {value});
}

QString seconds(const Localizer &localizer, double value)
{
    return localizer.format(QStringLiteral("common.seconds"), {value});
}

QString dollars(const Localizer &localizer, double value, int decimals)
{
    return locale(localizer).toCurrencyString(value, QStringLiteral("$"), decimals);
}

QString cost(const Localizer &localizer, double value)
{
    return dollars(localizer, value, 4);
}

QString dateTime(const Localizer &localizer, const QDateTime &when)
{
    return locale(localizer).toString(when, QLocale::ShortFormat);
}

} // namespace ww::conventions
