#include "core/review/Review.h"

#include "core/review/LanguageDetector.h"
#include "core/review/SuffixLcsTable.h"
#include "core/review/TokenWhitespace.h"

#include <QChar>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <unordered_map>

namespace ww {

QString CorrectionReview::finalText() const
{
    if (edits.empty())
        return original;
    // From the back, so every edit's offsets still refer to untouched original text.
    QString units = original;
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        units.replace(edit->start, edit->end - edit->start, edit->accepted ? edit->corrected : edit->original);
    return units;
}

std::int64_t CorrectionReview::acceptedCount() const
{
    return std::count_if(edits.begin(), edits.end(), [](const ReviewEdit &edit) { return edit.accepted; });
}

namespace Review {

namespace {

enum class TokenClass { whitespace, word, other };

// A word is letters, digits (categories L and N) and underscores; anything else but whitespace, an
// unpaired surrogate too, is a token of one code point.
TokenClass classOf(char32_t c)
{
    if (isTokenWhitespace(c))
        return TokenClass::whitespace;
    if (c == u'_')
        return TokenClass::word;
    if (c < 0x80)
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ? TokenClass::word
                                                                                             : TokenClass::other;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase: case QChar::Letter_Lowercase: case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier: case QChar::Letter_Other:
    case QChar::Number_DecimalDigit: case QChar::Number_Letter: case QChar::Number_Other:
        return TokenClass::word;
    default:
        return TokenClass::other;
    }
}

// The code point at `at` and its width in units; an unpaired surrogate stands for itself.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype at)
{
    const QChar unit = text[at];
    if (unit.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(unit, text[at + 1]), 2};
    return {unit.unicode(), 1};
}

QString joined(const std::vector<Token> &tokens)
{
    QString text;
    for (const Token &token : tokens)
        text += token.value;
    return text;
}

} // namespace

std::vector<Token> tokenize(QStringView text)
{
    std::vector<Token> tokens;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype start = at;
        auto [c, width] = codePointAt(text, at);
        const TokenClass tokenClass = classOf(c);
        at += width;
        if (tokenClass != TokenClass::other) {
            while (at < text.size()) {
                std::tie(c, width) = codePointAt(text, at);
                if (classOf(c) != tokenClass)
                    break;
                at += width;
            }
        }
        tokens.push_back({text.sliced(start, at - start), start, at});
    }
    return tokens;
}

std::vector<Chunk> diff(const std::vector<Token> &original, const std::vector<Token> &corrected, qsizetype originalLength)
{
    const std::size_t n = original.size();
    const std::size_t m = corrected.size();
    if ((static_cast<std::int64_t>(n) + 1) * (static_cast<std::int64_t>(m) + 1) > maxTableCells)
        return {Chunk{joined(original), joined(corrected), 0, originalLength}};

    // Equal tokens get equal numbers, so the table compares integers; a corrected token that the
    // original lacks gets -1, which no original token has. The standard map hashes these short views
    // about ten times faster than QHash does.
    const auto key = [](QStringView value) { return std::u16string_view(value.utf16(), static_cast<std::size_t>(value.size())); };
    std::vector<int> originalIds(n);
    std::vector<int> correctedIds(m);
    std::unordered_map<std::u16string_view, int> ids;
    ids.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        originalIds[i] = ids.try_emplace(key(original[i].value), static_cast<int>(ids.size())).first->second;
    for (std::size_t j = 0; j < m; ++j) {
        const auto known = ids.find(key(corrected[j].value));
        correctedIds[j] = known == ids.end() ? -1 : known->second;
    }

    // T[i][j]: length of the longest common subsequence of original[i..] and corrected[j..], one bit
    // a cell with the shorter list outside, so the table stays under 300 kB at the cell limit.
    const bool originalOutside = n <= m;
    const SuffixLcsTable table = originalOutside ? SuffixLcsTable(originalIds, correctedIds) : SuffixLcsTable(correctedIds, originalIds);
    SuffixLcsTable::Cursor cursor(table);
    // T[oi][ci + 1] and T[oi + 1][ci].
    const auto nextCorrected = [&] { return cursor.at(!originalOutside, originalOutside); };
    const auto nextOriginal = [&] { return cursor.at(originalOutside, !originalOutside); };
    const auto advanceOriginal = [&] { originalOutside ? cursor.advanceOuter() : cursor.advanceInner(); };
    const auto advanceCorrected = [&] { originalOutside ? cursor.advanceInner() : cursor.advanceOuter(); };

    std::vector<Chunk> chunks;
    std::optional<Chunk> open;
    const auto close = [&] {
        if (open && (!open->removed.isEmpty() || !open->added.isEmpty()))
            chunks.push_back(std::move(*open));
        open.reset();
    };
    std::size_t oi = 0;
    std::size_t ci = 0;
    for (;;) {
        if (oi < n && ci < m && originalIds[oi] == correctedIds[ci]) {
            close();
            ++oi;
            ++ci;
            advanceOriginal();
            advanceCorrected();
            continue;
        }
        if (oi == n && ci == m) {
            close();
            return chunks;
        }
        if (!open) {
            const std::int64_t start = oi < n ? original[oi].start : originalLength;
            open = Chunk{{}, {}, start, start};
        }
        // When both steps keep the same common length, the insertion goes first.
        if (oi < n && (ci == m || nextCorrected() < nextOriginal())) {
            open->removed += original[oi].value;
            open->end = original[oi].end;
            ++oi;
            advanceOriginal();
        } else {
            open->added += corrected[ci].value;
            ++ci;
            advanceCorrected();
        }
    }
}

CorrectionReview make(const QString &original, const QString &corrected)
{
    std::vector<Chunk> chunks = diff(tokenize(original), tokenize(corrected), original.size());
    std::vector<ReviewEdit> edits;
    edits.reserve(chunks.size());
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        Chunk &chunk = chunks[i];
        edits.push_back({QStringLiteral("edit-") + QString::number(i), std::move(chunk.removed), std::move(chunk.added),
                         true, chunk.start, chunk.end});
    }
    return {original, corrected, std::move(edits), LanguageDetector::detect(original)};
}

} // namespace Review

} // namespace ww
