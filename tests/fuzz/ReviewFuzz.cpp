// The review of any two texts: the tokens tile each text as the tokenizer's expression does; the edits are
// ordered, separated by at least one matched token and inside the original; accepting every edit gives
// the corrected text, none the original, and any choice what applying the chosen edits front to back
// gives; the diff is the one the whole table of common-subsequence lengths gives. A long third text
// repeats both texts, to reach the diff's cell limit.
#include "core/review/Review.h"
#include "core/review/LanguageDetector.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/oracles/RegexTokenizer.h"
#include "tests/support/oracles/TableDiff.h"

#include <cstdlib>

namespace {

using namespace ww;

// The tokens tile the text and are the ones the regular expression finds.
void checkTokens(const QString &text)
{
    const std::vector<Review::Token> tokens = Review::tokenize(text);
    const std::vector<Review::Token> expected = test::regexTokenize(text);
    if (tokens.size() != expected.size())
        std::abort();
    qsizetype at = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Review::Token &token = tokens[i];
        if (token.start != at || token.start != expected[i].start || token.end != expected[i].end
            || token.value != QStringView(text).sliced(at, token.end - at))
            std::abort();
        at = token.end;
    }
    if (at != text.size())
        std::abort();
}

QString repeated(const QString &text, qsizetype times)
{
    QString result;
    result.reserve(text.size() * times);
    for (qsizetype i = 0; i < times; ++i)
        result += text;
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 16384)
        return 0;
    auto parts = ww::fuzz::texts(data, size, 3);
    // A third text of 64 units or more repeats both texts up to 6,000 units a side: enough to pass the
    // cell limit. Shorter ones leave the texts alone, so most runs stay small and fast.
    const qsizetype longest = std::max<qsizetype>(1, std::max(parts[0].size(), parts[1].size()));
    const qsizetype times = parts[2].size() < 64 ? 1 : 1 + std::min<qsizetype>(parts[2].size(), 6000 / longest);
    const QString original = repeated(parts[0], times);
    const QString corrected = repeated(parts[1], times);

    checkTokens(original);
    checkTokens(corrected);

    CorrectionReview review = Review::make(original, corrected);
    if (review.original != original || review.corrected != corrected
        || review.language != LanguageDetector::detect(original))
        std::abort();
    const qsizetype length = original.size();
    std::int64_t previousEnd = -1;
    for (std::size_t i = 0; i < review.edits.size(); ++i) {
        const ReviewEdit &edit = review.edits[i];
        if (edit.id != QStringLiteral("edit-") + QString::number(i) || !edit.accepted)
            std::abort();
        if (edit.start < 0 || edit.start > edit.end || edit.end > length || edit.start <= previousEnd)
            std::abort();
        if (edit.original != QStringView(original).sliced(edit.start, edit.end - edit.start))
            std::abort();
        if (edit.original.isEmpty() && edit.corrected.isEmpty())
            std::abort();
        previousEnd = edit.end;
    }
    const std::vector<Review::Token> originalTokens = Review::tokenize(original);
    const std::vector<Review::Token> correctedTokens = Review::tokenize(corrected);
    if (Review::diff(originalTokens, correctedTokens, original.size()) != test::tableDiff(originalTokens, correctedTokens, original.size()))
        std::abort();
    // Equal texts within the cell limit give no edits; above it, one edit over the whole original.
    const std::size_t n = originalTokens.size();
    const std::size_t m = correctedTokens.size();
    const bool diffed = (static_cast<std::int64_t>(n) + 1) * (static_cast<std::int64_t>(m) + 1) <= Review::maxTableCells;
    if (!diffed && (review.edits.size() != 1 || review.edits[0].start != 0 || review.edits[0].end != length))
        std::abort();
    if (diffed && original == corrected && !review.edits.empty())
        std::abort();

    if (review.finalText() != corrected)
        std::abort();
    // Every other edit accepted, checked against applying them front to back.
    QString expected;
    qsizetype copied = 0;
    for (std::size_t i = 0; i < review.edits.size(); ++i) {
        ReviewEdit &edit = review.edits[i];
        edit.accepted = i % 2 == 0;
        expected += QStringView(original).sliced(copied, edit.start - copied);
        expected += edit.accepted ? edit.corrected : edit.original;
        copied = edit.end;
    }
    expected += QStringView(original).sliced(copied);
    if (review.finalText() != expected)
        std::abort();
    for (ReviewEdit &edit : review.edits)
        edit.accepted = false;
    if (review.finalText() != original)
        std::abort();
    return 0;
}
