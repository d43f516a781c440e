#include "core/review/Review.h"

#include "core/review/LanguageDetector.h"
#include "core/review/SuffixLcsTable.h"
#include "core/text/Utf16.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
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

namespace Review {

namespace {

#define WW_WHITESPACE uR"(\t\n\x{0B}\f\r \x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000}\x{FEFF})"

// A whitespace run, a run of letters, digits and underscores, or one other code point.
constexpr char16_t tokenPattern[] = u"([" WW_WHITESPACE u"]+|[\\p{L}\\p{N}_]+|[^" WW_WHITESPACE u"\\p{L}\\p{N}_])";

#undef WW_WHITESPACE

const QRegularExpression &tokenExpression()
{
    static const QRegularExpression expression = [] {
        QRegularExpression made(QString::fromUtf16(tokenPattern));
        if (!made.isValid())
            qFatal("review tokenizer: invalid pattern at offset %lld", static_cast<long long>(made.patternErrorOffset()));
        // Compile now, inside the one-time initialisation, so concurrent callers only ever read it.
        made.optimize();
        return made;
    }();
    return expression;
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
    // Matched on a repaired copy when needed, so that the tokens still tile an ill-formed text;
    // the values keep the original units.
    const std::optional<QString> copy = Utf16::repaired(text);
    const QStringView subject = copy ? QStringView(*copy) : text;
    for (QRegularExpressionMatchIterator it = tokenExpression().globalMatch(subject); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype start = match.capturedStart(0);
        const qsizetype end = match.capturedEnd(0);
        tokens.push_back({text.sliced(start, end - start), start, end});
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
