/*
 * Maps text offsets between the UTF-16 units a QString counts and the unit an accessibility
 * toolkit counts in. The unit that offsetUnitOf tells from a field's text and reported count is
 * what the two offset conversions take, with selectionUnitOf withdrawing it where selection ends
 * cannot be mapped. The functions keep no state, and a count or offset they turn down gives an
 * empty optional rather than a clamped value.
 */
#include "platform/linux/atspi/ToolkitOffsets.h"

namespace ww {

qsizetype codePointCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate without its partner counts as one point by itself: "a" and a pair are 2
        // points in 3 units, "a" and a lone high half are 2 in 2.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

std::optional<OffsetUnit> offsetUnitOf(QStringView text, qsizetype reportedCount, bool qtToolkit)
{
    const qsizetype points = codePointCount(text);
    // Empty text ends here too and fits only a reported count of 0.
    if (points == text.size())
        return reportedCount == points ? std::optional(qtToolkit ? OffsetUnit::utf16 : OffsetUnit::codePoints)
                                       : std::nullopt;
    if (reportedCount == text.size())
        return OffsetUnit::utf16;
    if (reportedCount == points)
        return OffsetUnit::codePoints;
    return std::nullopt;
}

std::optional<OffsetUnit> selectionUnitOf(QStringView text, std::optional<OffsetUnit> unit, bool chromiumToolkit)
{
    if (chromiumToolkit && codePointCount(text) != text.size())
        return std::nullopt;
    return unit;
}

std::optional<qsizetype> toUtf16Offset(QStringView text, qsizetype offset, OffsetUnit unit)
{
    if (offset < 0)
        return std::nullopt;
    if (unit == OffsetUnit::utf16)
        return offset <= text.size() ? std::optional(offset) : std::nullopt;
    qsizetype units = 0;
    for (qsizetype points = 0; points < offset; ++points) {
        if (units >= text.size())
            return std::nullopt;
        // With "a", a pair and "b" (4 units), offset 2 steps 1 then 2 units and gives 3; offset 3
        // gives 4, the end; offset 4 finds no text left and gives nothing.
        units += text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate() ? 2 : 1;
    }
    return units;
}

std::optional<qsizetype> fromUtf16Offset(QStringView text, qsizetype offset, OffsetUnit unit)
{
    if (offset < 0 || offset > text.size())
        return std::nullopt;
    if (offset > 0 && offset < text.size() && text[offset].isLowSurrogate() && text[offset - 1].isHighSurrogate())
        return std::nullopt;
    return unit == OffsetUnit::utf16 ? offset : codePointCount(text.first(offset));
}

std::optional<QString> withoutGeckoPadding(QStringView text)
{
    constexpr QChar pad(0xFEFF);
    QString result;
    result.reserve(text.size());
    bool padded = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        result += text[i];
        // Every unit is copied before this test, so the pad is dropped only by the extra step of i
        // below, after a complete pair.
        if (!text[i].isLowSurrogate() || i == 0 || !text[i - 1].isHighSurrogate())
            continue;
        if (i + 1 >= text.size() || text[i + 1] != pad)
            return std::nullopt;
        padded = true;
        ++i;
    }
    return padded ? std::optional(result) : std::nullopt;
}

qsizetype insertLength(const QString &text, bool qtToolkit)
{
    return qtToolkit ? text.size() : text.toUtf8().size();
}

} // namespace ww
