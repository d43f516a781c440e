#pragma once

#include <QString>
#include <QStringList>

namespace ww::bench {

// The largest text a correction takes, in UTF-16 units.
inline constexpr qsizetype maxUnits = 100'000;

// Office prose in English, German, French and Turkish, cycled sentence by sentence; exactly `units` long.
QString mixedProse(qsizetype units);

// `pieces` appended in turn while the next one fits whole, then plain prose up to exactly `units`.
QString filled(qsizetype units, const QStringList &pieces);

// Prose with inline code in every sentence and a fenced block every few sentences; exactly `units` long.
QString proseWithCode(qsizetype units);

// The most code spans a text of `units` can hold: "`a` " over and over.
QString codeSpansOnly(qsizetype units);

} // namespace ww::bench
