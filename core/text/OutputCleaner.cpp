#include "core/text/OutputCleaner.h"

#include "core/text/PromptTags.h"
#include "core/text/TextWhitespace.h"
#include "core/text/Utf16.h"

#include <QStringView>
#include <QTextBoundaryFinder>

#include <optional>

namespace ww {

namespace {

constexpr QStringView kOpenTag = PromptTags::open;
constexpr QStringView kCloseTag = PromptTags::close;
// The tags without their closing angle bracket: a user text holding one keeps the tags of the answer.
constexpr QStringView kOpenProbe = kOpenTag.chopped(1);
constexpr QStringView kCloseProbe = kCloseTag.chopped(1);
constexpr QStringView kFence = u"```";
constexpr char16_t kStraightQuote = u'"';
constexpr char16_t kLeftQuote = u'\u201C';
constexpr char16_t kRightQuote = u'\u201D';

// The user-perceived characters (grapheme clusters) of a text: what the rules count and compare.
// The boundaries are computed only when a cheaper test on the code units has passed.
class Characters {
public:
    explicit Characters(QStringView text) : text_(text) {}

    bool isBoundary(qsizetype position)
    {
        if (position <= 0 || position >= text_.size())
            return true;
        finder().setPosition(position);
        return finder().isAtBoundary();
    }

    bool hasAtLeast(int count)
    {
        if (text_.size() < count)
            return false;
        finder().toStart();
        for (int seen = 0; seen < count; ++seen) {
            if (finder().toNextBoundary() < 0)
                return false;
        }
        return true;
    }

    // The text starts with `prefix` as whole characters (a combining mark after it would change its last one).
    bool startsWith(QStringView prefix) { return text_.startsWith(prefix) && isBoundary(prefix.size()); }
    bool endsWith(QStringView suffix) { return text_.endsWith(suffix) && isBoundary(text_.size() - suffix.size()); }

    // The first or last character is exactly this one code unit.
    bool firstIs(char16_t c) { return !text_.isEmpty() && text_.front() == c && isBoundary(1); }
    bool lastIs(char16_t c) { return !text_.isEmpty() && text_.back() == c && isBoundary(text_.size() - 1); }

private:
    QTextBoundaryFinder &finder()
    {
        if (!finder_)
            finder_.emplace(QTextBoundaryFinder::Grapheme, text_.data(), text_.size());
        return *finder_;
    }

    QStringView text_;
    std::optional<QTextBoundaryFinder> finder_;
};

// The first line feed that is a character of its own: U+000A after U+000D belongs to the CR LF character.
qsizetype firstLineFeed(QStringView text)
{
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1)) {
        if (at == 0 || text[at - 1] != u'\r')
            return at;
    }
    return -1;
}

// Where the first line ends for the preamble rule, which also takes a CR LF pair for a line break
// (answers and selections from other systems end their lines so).
qsizetype firstLineBreak(QStringView text)
{
    const qsizetype lineFeed = text.indexOf(u'\n');
    return lineFeed > 0 && text[lineFeed - 1] == u'\r' ? lineFeed - 1 : lineFeed;
}

QStringView firstLine(QStringView text)
{
    const qsizetype lineBreak = firstLineBreak(text);
    return lineBreak < 0 ? text : text.first(lineBreak);
}

bool isPreamble(QStringView line)
{
    const std::optional<QString> repaired = Utf16::repaired(line);
    return OutputCleaner::preamblePattern().match(repaired ? QStringView(*repaired) : line).hasMatch();
}

std::optional<QStringView> nonBlankTrimmed(QStringView text)
{
    const QStringView trimmed = trimmedView(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QStringView> removeTags(QStringView out, QStringView inp)
{
    if (inp.contains(kOpenProbe) || inp.contains(kCloseProbe))
        return std::nullopt;
    Characters characters(out);
    qsizetype begin = 0;
    qsizetype end = out.size();
    if (characters.startsWith(kOpenTag))
        begin = kOpenTag.size();
    if (end - begin >= kCloseTag.size() && out.sliced(begin).endsWith(kCloseTag)
        && characters.isBoundary(end - kCloseTag.size()))
        end -= kCloseTag.size();
    if (begin == 0 && end == out.size())
        return std::nullopt;
    // Bare tags hold nothing: an empty answer, so the corrector reports it rather than writing them back.
    return trimmedView(out.sliced(begin, end - begin));
}

std::optional<QStringView> removePreamble(QStringView out, QStringView inp)
{
    const qsizetype lineBreak = firstLineBreak(out);
    if (lineBreak < 0 || !isPreamble(out.first(lineBreak)) || isPreamble(firstLine(inp)))
        return std::nullopt;
    return nonBlankTrimmed(out.sliced(lineBreak));
}

std::optional<QStringView> removeFence(QStringView out, QStringView inp)
{
    if (Characters(inp).startsWith(kFence))
        return std::nullopt;
    Characters characters(out);
    const qsizetype lineFeed = firstLineFeed(out);
    if (!characters.startsWith(kFence) || !characters.endsWith(kFence) || !characters.hasAtLeast(6) || lineFeed < 0)
        return std::nullopt;
    const qsizetype begin = lineFeed + 1;
    const qsizetype end = out.size() - kFence.size();
    if (end < begin)
        return std::nullopt;
    const QStringView inner = out.sliced(begin, end - begin);
    if (inner.contains(kFence))
        return std::nullopt;
    return nonBlankTrimmed(inner);
}

std::optional<QStringView> removeQuotes(QStringView out, QStringView inp)
{
    Characters characters(out);
    Characters input(inp);
    if (input.firstIs(kStraightQuote) || input.firstIs(kLeftQuote))
        return std::nullopt;
    char16_t open = 0;
    char16_t close = 0;
    if (characters.firstIs(kStraightQuote) && characters.lastIs(kStraightQuote)) {
        open = close = kStraightQuote;
    } else if (characters.firstIs(kLeftQuote) && characters.lastIs(kRightQuote)) {
        open = kLeftQuote;
        close = kRightQuote;
    } else {
        return std::nullopt;
    }
    if (!characters.hasAtLeast(2))
        return std::nullopt;
    const QStringView inner = out.sliced(1, out.size() - 2);
    if (inner.contains(QChar(open)) || inner.contains(QChar(close)))
        return std::nullopt;
    // A pair around nothing is an empty answer, as with bare tags.
    return trimmedView(inner);
}

} // namespace

const QRegularExpression &OutputCleaner::preamblePattern()
{
    // White space and the word end are spelled out, as PCRE2's \s and \b mean less: white space is every
    // Unicode White_Space character (VT and NEL included), and no letter, digit, mark, connector or format
    // character may follow.
    static const QRegularExpression expression = [] {
        const QString space = QStringLiteral("\\p{White_Space}");
        const QString wordEnd = QStringLiteral("(?![\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\p{Cf}\\p{Grapheme_Extend}\\x{200C}\\x{200D}])");
        const QString pattern = QStringLiteral("^(?:(?:sure|certainly|of course|okay|ok)[!,.]?") + space
                                + QStringLiteral("+)?(?:here is|here's|here are)") + wordEnd
                                + QStringLiteral("[^\\n]{0,80}:[ \\t]*$|^(?:corrected|revised|proofread)(?: text| version)?[ \\t]*:[ \\t]*$");
        QRegularExpression compiled(QRegularExpression::anchoredPattern(pattern), QRegularExpression::CaseInsensitiveOption);
        compiled.optimize();
        return compiled;
    }();
    return expression;
}

QString OutputCleaner::clean(const QString &answer, const QString &protectedInput)
{
    // Every rule gives a trimmed piece of what it was handed, so the passes work on views into the
    // answer and only the result is copied (answers and inputs run to megabytes).
    QStringView out = trimmedView(answer);
    const QStringView inp = trimmedView(protectedInput);
    for (int pass = 0; pass < 4; ++pass) {
        std::optional<QStringView> result = removeTags(out, inp);
        if (!result)
            result = removePreamble(out, inp);
        if (!result)
            result = removeFence(out, inp);
        if (!result)
            result = removeQuotes(out, inp);
        if (!result)
            break;
        out = *result;
    }
    return out.size() == answer.size() ? answer : out.toString();
}

} // namespace ww
