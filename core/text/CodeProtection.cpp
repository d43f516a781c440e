#include "core/text/CodeProtection.h"

#include "core/text/Utf16.h"

#include <utility>

namespace ww {

namespace {

constexpr QStringView kMarkerSuffix = u"_DO_NOT_EDIT]]";

qsizetype countOccurrences(QStringView text, QStringView needle)
{
    qsizetype count = 0;
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + needle.size()))
        ++count;
    return count;
}

} // namespace

QString CodeProtection::marker(qsizetype index)
{
    // Sized once: a text may hold tens of thousands of spans, each with its own marker.
    const QString number = QString::number(index);
    QString marker;
    marker.reserve(markerPrefix.size() + number.size() + kMarkerSuffix.size());
    marker += markerPrefix;
    marker += number;
    marker += kMarkerSuffix;
    return marker;
}

const QRegularExpression &CodeProtection::pattern()
{
    static const QRegularExpression expression = [] {
        QRegularExpression compiled(QStringLiteral("```[\\s\\S]*?```|`[^`\\n]*`"));
        compiled.optimize();
        return compiled;
    }();
    return expression;
}

ProtectedText CodeProtection::protect(const QString &text)
{
    ProtectedText result;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = pattern().globalMatch(Utf16::regexSubject(text));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype start = match.capturedStart();
        QString marker = CodeProtection::marker(static_cast<qsizetype>(result.spans.size()));
        result.text += QStringView(text).sliced(copied, start - copied);
        result.text += marker;
        result.spans.push_back({std::move(marker), text.sliced(start, match.capturedLength())});
        copied = match.capturedEnd();
    }
    if (result.spans.empty()) {
        result.text = text;
        return result;
    }
    result.text += QStringView(text).sliced(copied);
    return result;
}

std::optional<QString> CodeProtection::restore(const QString &answer, const std::vector<CodeSpan> &spans)
{
    // Each marker is looked up in the answer itself, never inside code already put back: code must
    // come back byte for byte even when it quotes a marker. Span k carries the marker of index k.
    std::vector<std::pair<qsizetype, std::size_t>> placements; // position in the answer, span index; in text order
    placements.reserve(spans.size());
    std::vector<bool> placed(spans.size(), false);
    const QStringView view(answer);
    for (qsizetype at = spans.empty() ? -1 : view.indexOf(markerPrefix); at >= 0;
         at = view.indexOf(markerPrefix, at + markerPrefix.size())) {
        std::size_t index = 0;
        qsizetype digit = at + markerPrefix.size();
        for (; digit < view.size() && view[digit] >= u'0' && view[digit] <= u'9' && index < spans.size(); ++digit)
            index = index * 10 + static_cast<std::size_t>(view[digit].unicode() - u'0');
        if (index >= spans.size() || placed[index] || !view.sliced(at).startsWith(spans[index].marker))
            continue;
        placed[index] = true;
        placements.emplace_back(at, index);
    }
    if (placements.size() != spans.size())
        return std::nullopt;
    QString restored;
    qsizetype copied = 0;
    for (const auto &[position, index] : placements) {
        if (position < copied)
            return std::nullopt;
        restored += view.sliced(copied, position - copied);
        restored += spans[index].code;
        copied = position + spans[index].marker.size();
    }
    restored += view.sliced(copied);

    // 2, 3. The code spans of the result must be exactly the protected ones, in their order.
    std::size_t index = 0;
    QRegularExpressionMatchIterator matches = pattern().globalMatch(Utf16::regexSubject(restored));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (index >= spans.size() || QStringView(restored).sliced(match.capturedStart(), match.capturedLength()) != spans[index].code)
            return std::nullopt;
        ++index;
    }
    if (index != spans.size())
        return std::nullopt;

    // 4. No marker may be left over: every prefix in the result must come from the code itself.
    qsizetype inCode = 0;
    for (const CodeSpan &span : spans)
        inCode += countOccurrences(span.code, markerPrefix);
    if (countOccurrences(restored, markerPrefix) != inCode)
        return std::nullopt;
    return restored;
}

} // namespace ww
