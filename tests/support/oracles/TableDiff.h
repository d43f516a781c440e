#pragma once

// The word-level diff as it was first written: the whole table of common-subsequence lengths, 16 bits
// a cell, filled and walked cell by cell. Slow but plain, the reference for the engine's bit table.
#include "core/review/Review.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ww::test {

namespace tableDiffDetail {

inline QString joined(const std::vector<Review::Token> &tokens)
{
    QString text;
    for (const Review::Token &token : tokens)
        text += token.value;
    return text;
}

} // namespace tableDiffDetail

inline std::vector<Review::Chunk> tableDiff(const std::vector<Review::Token> &original, const std::vector<Review::Token> &corrected,
                                            qsizetype originalLength)
{
    const std::size_t n = original.size();
    const std::size_t m = corrected.size();
    if ((static_cast<std::int64_t>(n) + 1) * (static_cast<std::int64_t>(m) + 1) > Review::maxTableCells)
        return {Review::Chunk{tableDiffDetail::joined(original), tableDiffDetail::joined(corrected), 0, originalLength}};

    // Equal tokens get equal numbers, so the table compares integers; a corrected token that the
    // original lacks gets -1, which no original token has.
    std::vector<int> originalIds(n);
    std::vector<int> correctedIds(m);
    QHash<QStringView, int> ids;
    ids.reserve(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i) {
        auto known = ids.constFind(original[i].value);
        if (known == ids.cend())
            known = ids.insert(original[i].value, static_cast<int>(ids.size()));
        originalIds[i] = *known;
    }
    for (std::size_t j = 0; j < m; ++j)
        correctedIds[j] = ids.value(corrected[j].value, -1);

    // T[i][j]: length of the longest common subsequence of original[i..] and corrected[j..].
    // Under the cell limit min(n, m) <= 1413 (1414^2 < 2,000,000 < 1415^2), and no cell exceeds
    // min(n, m), so 16 bits hold every count.
    const std::size_t width = m + 1;
    const auto table = std::make_unique_for_overwrite<std::uint16_t[]>((n + 1) * width);
    std::fill_n(table.get() + n * width, width, std::uint16_t{0});
    for (std::size_t i = n; i-- > 0;) {
        std::uint16_t *row = table.get() + i * width;
        const std::uint16_t *below = row + width;
        const int id = originalIds[i];
        // The cell to the right stays in a register rather than being read back from the row.
        std::uint16_t right = 0;
        row[m] = right;
        for (std::size_t j = m; j-- > 0;) {
            right = id == correctedIds[j] ? static_cast<std::uint16_t>(below[j + 1] + 1) : std::max(below[j], right);
            row[j] = right;
        }
    }
    const auto at = [&](std::size_t i, std::size_t j) { return table[i * width + j]; };

    std::vector<Review::Chunk> chunks;
    std::optional<Review::Chunk> open;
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
            continue;
        }
        if (oi == n && ci == m) {
            close();
            return chunks;
        }
        if (!open) {
            const std::int64_t start = oi < n ? original[oi].start : originalLength;
            open = Review::Chunk{{}, {}, start, start};
        }
        // When both steps keep the same common length, the insertion goes first.
        if (oi < n && (ci == m || at(oi, ci + 1) < at(oi + 1, ci))) {
            open->removed += original[oi].value;
            open->end = original[oi].end;
            ++oi;
        } else {
            open->added += corrected[ci].value;
            ++ci;
        }
    }
}

} // namespace ww::test
