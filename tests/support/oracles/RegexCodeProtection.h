/*
 * Swaps code spans for numbered markers and puts them back into an answer. regexProtect() yields
 * the marked text and the list of spans; regexRestore() takes that same list and gives nullopt
 * unless the restored text holds exactly those spans, in that order, with no stray marker prefix.
 */
#pragma once

// Code protection as it was first written, over QRegularExpression with a marker string per span:
// slow but plain, the reference the engine's own matching is checked against.
#include "core/text/CodeProtection.h"
#include "core/text/Utf16.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace ww::test {

struct RegexProtectedText {
    QString text;
    QStringList codes;
};

inline const QRegularExpression &regexCodePattern()
{
    // The fence comes first, or the opening of "```x```" would match as an empty inline span. A
    // fence may cross lines and ends at the nearest closing one; an inline span stays on its line.
    static const QRegularExpression expression(QStringLiteral("```[\\s\\S]*?```|`[^`\\n]*`"));
    return expression;
}

inline RegexProtectedText regexProtect(const QString &text)
{
    RegexProtectedText result;
    qsizetype copied = 0;
    for (QRegularExpressionMatchIterator it = regexCodePattern().globalMatch(Utf16::regexSubject(text)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Match offsets from the regex subject are applied to `text` itself, so both must agree
        // unit for unit. "a `b` c" matches at 2 with length 3: "a ", marker 0, then " c" from
        // offset 5.
        result.text += QStringView(text).sliced(copied, match.capturedStart() - copied);
        result.text += CodeProtection::marker(result.codes.size());
        result.codes << text.sliced(match.capturedStart(), match.capturedLength());
        copied = match.capturedEnd();
    }
    result.text += QStringView(text).sliced(copied);
    return result;
}

inline std::optional<QString> regexRestore(const QString &answer, const QStringList &codes)
{
    const QStringView prefix = CodeProtection::markerPrefix;
    const auto count = static_cast<std::size_t>(codes.size());
    std::vector<std::pair<qsizetype, std::size_t>> placements;
    std::vector<bool> placed(count, false);
    const QStringView view(answer);
    for (qsizetype at = count == 0 ? -1 : view.indexOf(prefix); at >= 0; at = view.indexOf(prefix, at + prefix.size())) {
        std::size_t index = 0;
        qsizetype digit = at + prefix.size();
        // Stopping once index reaches count keeps a long number from overflowing: with 12 codes,
        // "123" stops at 12 and is skipped. Without digits index stays 0, and the comparison with
        // the full marker decides.
        for (; digit < view.size() && view[digit] >= u'0' && view[digit] <= u'9' && index < count; ++digit)
            index = index * 10 + static_cast<std::size_t>(view[digit].unicode() - u'0');
        if (index >= count || placed[index]
            || !view.sliced(at).startsWith(CodeProtection::marker(static_cast<qsizetype>(index))))
            continue;
        placed[index] = true;
        placements.emplace_back(at, index);
    }
    if (placements.size() != count)
        return std::nullopt;
    QString restored;
    qsizetype copied = 0;
    for (const auto &[position, index] : placements) {
        restored += view.sliced(copied, position - copied);
        restored += codes[static_cast<qsizetype>(index)];
        copied = position + CodeProtection::marker(static_cast<qsizetype>(index)).size();
    }
    restored += view.sliced(copied);

    // Matching again catches code the answer added and markers that changed places, unless their
    // spans are equal.
    qsizetype index = 0;
    for (QRegularExpressionMatchIterator it = regexCodePattern().globalMatch(Utf16::regexSubject(restored)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (index >= codes.size() || QStringView(restored).sliced(match.capturedStart(), match.capturedLength()) != codes[index])
            return std::nullopt;
        ++index;
    }
    if (index != codes.size())
        return std::nullopt;
    // A span may itself contain the prefix, so those occurrences are allowed for; one more means a
    // repeated or malformed marker was left in the text.
    qsizetype inCode = 0;
    for (const QString &code : codes)
        inCode += code.count(prefix);
    if (restored.count(prefix) != inCode)
        return std::nullopt;
    return restored;
}

} // namespace ww::test
