#include "core/text/CodeProtection.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

namespace ww {

namespace {

using CodeProtection::markerPrefix;

constexpr QStringView kMarkerSuffix = u"_DO_NOT_EDIT]]";

using Range = CodeSpans::Range;

// Fenced blocks first, then inline spans. Matched unit by unit: neither a back-quote nor a line feed
// is ever part of a surrogate pair, so the spans are those of the code points, in any text.
const Pcre2Pattern &pattern()
{
    static const Pcre2Pattern compiled(u"```[\\s\\S]*?```|`[^`\\n]*`", Pcre2Pattern::Mode::codeUnits);
    return compiled;
}

qsizetype decimalLength(std::size_t index)
{
    qsizetype digits = 1;
    for (; index >= 10; index /= 10)
        ++digits;
    return digits;
}

qsizetype markerLength(std::size_t index) { return markerPrefix.size() + decimalLength(index) + kMarkerSuffix.size(); }

QChar *copied(QStringView text, QChar *out) { return std::copy(text.begin(), text.end(), out); }

QChar *writtenMarker(std::size_t index, QChar *out)
{
    char digits[20];
    char *end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    out = copied(markerPrefix, out);
    out = std::transform(digits, end, out, [](char digit) { return QChar(static_cast<char16_t>(digit)); });
    return copied(kMarkerSuffix, out);
}

qsizetype countOccurrences(QStringView text, QStringView needle)
{
    qsizetype count = 0;
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + needle.size()))
        ++count;
    return count;
}

std::vector<Range> codeRanges(QStringView text)
{
    std::vector<Range> ranges;
    for (Pcre2Pattern::Matches found = pattern().matches(text); const std::optional<Range> range = found.next();)
        ranges.push_back(*range);
    return ranges;
}

} // namespace

bool operator==(const CodeSpans &a, const CodeSpans &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a.code(i) != b.code(i))
            return false;
    }
    return true;
}

QString CodeProtection::marker(qsizetype index)
{
    const auto k = static_cast<std::size_t>(index);
    QString marker(markerLength(k), Qt::Uninitialized);
    writtenMarker(k, marker.data());
    return marker;
}

ProtectedText CodeProtection::protect(const QString &text)
{
    std::vector<Range> ranges = codeRanges(text);
    if (ranges.empty())
        return {text, {}};
    // Sized once and written in place: a text may hold tens of thousands of spans, each with its own marker.
    qsizetype length = text.size();
    for (std::size_t k = 0; k < ranges.size(); ++k)
        length += markerLength(k) - (ranges[k].end - ranges[k].start);
    QString hidden(length, Qt::Uninitialized);
    QChar *out = hidden.data();
    qsizetype copiedUpTo = 0;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        out = copied(QStringView(text).sliced(copiedUpTo, ranges[k].start - copiedUpTo), out);
        out = writtenMarker(k, out);
        copiedUpTo = ranges[k].end;
    }
    copied(QStringView(text).sliced(copiedUpTo), out);
    return {std::move(hidden), CodeSpans(text, std::move(ranges))};
}

std::optional<QString> CodeProtection::restore(const QString &answer, const CodeSpans &spans)
{
    // Each marker is looked up in the answer itself, never inside code already put back: code must
    // come back byte for byte even when it quotes a marker. Span k carries the marker of index k.
    struct Placement {
        qsizetype position; // of the marker in the answer
        std::size_t index;
    };
    std::vector<Placement> placements; // in text order
    placements.reserve(spans.size());
    std::vector<bool> placed(spans.size(), false);
    const QStringView view(answer);
    qsizetype length = answer.size();
    for (qsizetype at = spans.empty() ? -1 : view.indexOf(markerPrefix); at >= 0;
         at = view.indexOf(markerPrefix, at + markerPrefix.size())) {
        std::size_t index = 0;
        const qsizetype digits = at + markerPrefix.size();
        qsizetype digit = digits;
        for (; digit < view.size() && view[digit] >= u'0' && view[digit] <= u'9' && index < spans.size(); ++digit)
            index = index * 10 + static_cast<std::size_t>(view[digit].unicode() - u'0');
        // The marker of k spells k without leading zeros.
        if (index >= spans.size() || placed[index] || digit - digits != decimalLength(index)
            || !view.sliced(digit).startsWith(kMarkerSuffix))
            continue;
        placed[index] = true;
        placements.push_back({at, index});
        length += spans.code(index).size() - markerLength(index);
    }
    if (placements.size() != spans.size())
        return std::nullopt;
    QString restored(length, Qt::Uninitialized);
    QChar *out = restored.data();
    qsizetype copiedUpTo = 0;
    for (const auto &[position, index] : placements) {
        if (position < copiedUpTo)
            return std::nullopt;
        out = copied(view.sliced(copiedUpTo, position - copiedUpTo), out);
        out = copied(spans.code(index), out);
        copiedUpTo = position + markerLength(index);
    }
    copied(view.sliced(copiedUpTo), out);

    // The code spans of the result must be exactly the protected ones, in their order.
    std::size_t index = 0;
    for (Pcre2Pattern::Matches found = pattern().matches(restored); const std::optional<Range> range = found.next(); ++index) {
        if (index >= spans.size() || QStringView(restored).sliced(range->start, range->end - range->start) != spans.code(index))
            return std::nullopt;
    }
    if (index != spans.size())
        return std::nullopt;

    // No marker may be left over: every prefix in the result must come from the code itself.
    qsizetype inCode = 0;
    for (std::size_t k = 0; k < spans.size(); ++k)
        inCode += countOccurrences(spans.code(k), markerPrefix);
    if (countOccurrences(restored, markerPrefix) != inCode)
        return std::nullopt;
    return restored;
}

} // namespace ww
