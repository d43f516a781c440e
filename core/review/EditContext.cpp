#include "core/review/EditContext.h"

#include "core/review/TokenWhitespace.h"

#include <algorithm>
#include <utility>

namespace ww {

namespace {

const QString ellipsis = QStringLiteral("\u2026");
// How far each side looks for its words: a line of prose is rarely longer, and an edit in a long
// unbroken text costs no more than this.
constexpr qsizetype reach = 240;

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

// A word runs from one space to the next ("you're", "yesterday,"): never shown cut. Whether
// `token` begins the next one, walking either way; `inWord` carries the walk's place.
bool startsWord(const Review::Token &token, bool &inWord)
{
    if (isTokenWhitespace(token.value.front().unicode())) {
        inWord = false;
        return false;
    }
    return !std::exchange(inWord, true);
}

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isTokenWhitespace(c.unicode()); });
}

// The stretch of `text` from `from` to `to` up to its first (or, looking back, last) line break.
QStringView withinLine(QStringView text, qsizetype from, qsizetype to, bool lookingBack)
{
    QStringView part = text.sliced(from, to - from);
    if (lookingBack) {
        for (qsizetype i = part.size(); i > 0; --i) {
            if (isLineBreak(part[i - 1]))
                return part.sliced(i);
        }
        // A cut inside a surrogate pair would show half a character.
        return !part.isEmpty() && part.front().isLowSurrogate() ? part.sliced(1) : part;
    }
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (isLineBreak(part[i]))
            return part.first(i);
    }
    return !part.isEmpty() && part.back().isHighSurrogate() ? part.chopped(1) : part;
}

} // namespace

EditContext editContext(QStringView original, const ReviewEdit &edit, int words)
{
    const qsizetype start = std::clamp<qsizetype>(edit.start, 0, original.size());
    const qsizetype end = std::clamp<qsizetype>(edit.end, start, original.size());
    EditContext context;

    const qsizetype windowStart = std::max<qsizetype>(0, start - reach);
    const QStringView lineBefore = withinLine(original, windowStart, start, true);
    const std::vector<Review::Token> before = Review::tokenize(lineBefore);
    qsizetype from = lineBefore.size();
    int counted = 0;
    bool inWord = false;
    for (auto token = before.rbegin(); token != before.rend(); ++token) {
        if (startsWord(*token, inWord) && ++counted > words)
            break;
        from = token->start;
    }
    while (from < lineBefore.size() && isTokenWhitespace(lineBefore[from].unicode()))
        ++from;
    context.before = lineBefore.sliced(from).toString();
    // The line goes on where words are left out, or where the reach ended inside it.
    const bool beforeCutByReach = windowStart > 0 && lineBefore.size() >= start - windowStart - 1;
    if (!isBlank(lineBefore.first(from)) || (from == 0 && beforeCutByReach))
        context.before.prepend(ellipsis);

    const qsizetype windowEnd = std::min(original.size(), end + reach);
    const QStringView lineAfter = withinLine(original, end, windowEnd, false);
    const std::vector<Review::Token> after = Review::tokenize(lineAfter);
    qsizetype to = 0;
    counted = 0;
    inWord = false;
    for (const Review::Token &token : after) {
        if (startsWord(token, inWord) && ++counted > words)
            break;
        to = token.end;
    }
    while (to > 0 && isTokenWhitespace(lineAfter[to - 1].unicode()))
        --to;
    context.after = lineAfter.first(to).toString();
    const bool afterCutByReach = windowEnd < original.size() && lineAfter.size() >= windowEnd - end - 1;
    if (!isBlank(lineAfter.sliced(to)) || (to == lineAfter.size() && afterCutByReach))
        context.after.append(ellipsis);
    return context;
}

} // namespace ww
