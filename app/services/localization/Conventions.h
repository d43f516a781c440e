#pragma once

#include "app/services/localization/Localizer.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>

namespace ww {

// Numbers, money, durations, percentages and dates as the interface language writes them, so that
// one window never shows two conventions side by side. Stored files and the CSV export keep their
// machine formats and never come here.
namespace conventions {

QLocale locale(const Localizer &localizer);
// With the language's grouping: "1.442" in German.
QString number(const Localizer &localizer, std::int64_t value);
// Without grouping, for counts that read as a plain figure.
QString count(const Localizer &localizer, std::int64_t value);
// "13 %" in German, "%13" in Turkish.
QString percent(const Localizer &localizer, std::int64_t value);
// One decimal: "1,4 s" in German.
QString seconds(const Localizer &localizer, double value);
// US dollars with the given decimals: "0,020 $" in German, "$0.020" in English.
QString dollars(const Localizer &localizer, double value, int decimals);
// An estimated cost, to a hundredth of a cent (one correction costs fractions of a cent), the same
// in every window: "$0.0007".
QString cost(const Localizer &localizer, double value);
// A short date and time: "15.12.26 09:30" in German.
QString dateTime(const Localizer &localizer, const QDateTime &when);

} // namespace conventions

} // namespace ww
