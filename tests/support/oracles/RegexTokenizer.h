#pragma once

// The review's tokenizer as it was first written, one match of a regular expression per token over a
// repaired copy of the text: slow but plain, the reference for the engine's own scan.
#include "core/review/Review.h"
#include "core/text/Utf16.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

namespace ww::test {

#define WW_WHITESPACE uR"(\t\n\x{0B}\f\r \x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000}\x{FEFF})"

// A whitespace run, a run of letters, digits and underscores, or one other code point.
inline const QRegularExpression &regexTokenPattern()
{
    static const QRegularExpression expression = [] {
        QRegularExpression made(QString::fromUtf16(u"([" WW_WHITESPACE u"]+|[\\p{L}\\p{N}_]+|[^" WW_WHITESPACE u"\\p{L}\\p{N}_])"));
        made.optimize();
        return made;
    }();
    return expression;
}

#undef WW_WHITESPACE

// The tokens point into `text`, which keeps its own units where the match ran on a repaired copy.
inline std::vector<Review::Token> regexTokenize(QStringView text)
{
    std::vector<Review::Token> tokens;
    const std::optional<QString> copy = Utf16::repaired(text);
    const QStringView subject = copy ? QStringView(*copy) : text;
    for (QRegularExpressionMatchIterator it = regexTokenPattern().globalMatch(subject); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype start = match.capturedStart(0);
        const qsizetype end = match.capturedEnd(0);
        tokens.push_back({text.sliced(start, end - start), start, end});
    }
    return tokens;
}

} // namespace ww::test
