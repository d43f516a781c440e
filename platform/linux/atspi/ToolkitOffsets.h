#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace ww {

// What a toolkit counts text offsets in: the AT-SPI standard and GTK count code points, Qt counts
// UTF-16 units.
enum class OffsetUnit { codePoints, utf16 };

qsizetype codePointCount(QStringView text);

// The unit a field counts in, told by its reported character count; when the text has no
// characters outside the Basic Multilingual Plane both agree and the toolkit decides. Nothing when
// the count fits neither.
std::optional<OffsetUnit> offsetUnitOf(QStringView text, qsizetype reportedCount, bool qtToolkit);

// The unit a field's selection ends count in, where they can be mapped. Chromium counts its text,
// caret and bounds in code points, but converts its selection's ends once more as though they counted
// UTF-16 units: each end falls short by the characters outside the Basic Multilingual Plane before it,
// and one that lands inside such a character is no selection at all. In a text holding one its
// selection cannot be mapped: nothing then.
std::optional<OffsetUnit> selectionUnitOf(QStringView text, std::optional<OffsetUnit> unit, bool chromiumToolkit);

// A toolkit offset into `text` as UTF-16 units; nothing when negative or past the end.
std::optional<qsizetype> toUtf16Offset(QStringView text, qsizetype offset, OffsetUnit unit);

// A UTF-16 offset into `text` as the toolkit counts; nothing when negative, past the end or inside
// a surrogate pair.
std::optional<qsizetype> fromUtf16Offset(QStringView text, qsizetype offset, OffsetUnit unit);

// Gecko follows each character outside the Basic Multilingual Plane with a U+FEFF of its own, so that
// its code point offsets count UTF-16 units: the text without those, where each such character has
// one after it; nothing where the text is not padded so. A U+FEFF the user typed stays.
std::optional<QString> withoutGeckoPadding(QStringView text);

// The length argument of an insert: Qt takes UTF-16 units, the ATK bridge (GTK and others) bytes.
qsizetype insertLength(const QString &text, bool qtToolkit);

} // namespace ww
