/*
 * Builds one bit set per outer element, working from the last element back to the first, and then
 * answers length questions by counting bits. The constructor does all the heavy work and fills the
 * rows; after that the table is only read. Single bits and row counts feed the cursor, which keeps
 * two neighbouring lengths current as it moves. The cursor holds a reference, so the table must
 * outlive it.
 */
#include "core/review/SuffixLcsTable.h"

#include <algorithm>
#include <bit>

namespace ww::Review {

SuffixLcsTable::SuffixLcsTable(std::span<const int> outer, std::span<const int> inner)
    : outer_(outer.size()), inner_(inner.size()), width_((inner.size() + wordBits - 1) / wordBits)
{
    // One match mask per number that both sequences hold: bit inner - 1 - k for each k where it occurs.
    const int numbers = 1 + std::max(outer.empty() ? -1 : *std::max_element(outer.begin(), outer.end()),
                                     inner.empty() ? -1 : *std::max_element(inner.begin(), inner.end()));
    std::vector<bool> inInner(static_cast<std::size_t>(numbers), false);
    for (const int number : inner) {
        if (number >= 0)
            inInner[static_cast<std::size_t>(number)] = true;
    }
    // A number gets a mask only if it occurs on both sides; the rest keep -1, which spares memory
    // for tokens that can never match.
    std::vector<std::ptrdiff_t> maskOf(static_cast<std::size_t>(numbers), -1);
    std::ptrdiff_t masks = 0;
    for (const int number : outer) {
        if (number >= 0 && inInner[static_cast<std::size_t>(number)] && maskOf[static_cast<std::size_t>(number)] < 0)
            maskOf[static_cast<std::size_t>(number)] = masks++;
    }
    std::vector<Word> mask(static_cast<std::size_t>(masks) * width_, 0);
    for (std::size_t k = 0; k < inner_; ++k) {
        const int number = inner[k];
        if (number < 0 || maskOf[static_cast<std::size_t>(number)] < 0)
            continue;
        const std::size_t bit = inner_ - 1 - k;
        mask[static_cast<std::size_t>(maskOf[static_cast<std::size_t>(number)]) * width_ + bit / wordBits] |= Word{1} << (bit % wordBits);
    }

    // v: bit q is 0 where the prefix LCS of the reversed sequences grows at q. The padding above the
    // inner length stays 1 and so never counts; a row keeps the complement, where 1 is a step.
    std::vector<Word> v(width_, ~Word{0});
    const Word lastWordBits = inner_ % wordBits == 0 ? ~Word{0} : (Word{1} << (inner_ % wordBits)) - 1;
    rows_.assign(outer_ * width_, 0);
    // After outer[o] is handled, v describes the suffix outer[o..], so the rows must be filled
    // from the end.
    for (std::size_t o = outer_; o-- > 0;) {
        const std::ptrdiff_t maskIndex = outer[o] < 0 ? -1 : maskOf[static_cast<std::size_t>(outer[o])];
        // Without a match v is left alone, and the row equals the one below it.
        if (maskIndex >= 0) {
            const Word *match = mask.data() + static_cast<std::size_t>(maskIndex) * width_;
            bool carry = false;
            for (std::size_t w = 0; w < width_; ++w) {
                // With inner {1, 2} and outer {2}, the match is bit 0: the sum wraps to 0, v ends
                // in binary 10, and the stored row is 01, one step at k = 1.
                const Word u = v[w] & match[w];
                Word sum = 0;
                const bool overflow = __builtin_add_overflow(v[w], u, &sum);
                const bool carried = __builtin_add_overflow(sum, Word{carry}, &sum);
                // The words of a row add up as one long number. At most one of the two additions
                // can overflow, so a single carry bit is enough.
                carry = overflow || carried;
                v[w] = sum | (v[w] & ~u);
            }
        }
        Word *row = rows_.data() + o * width_;
        for (std::size_t w = 0; w < width_; ++w)
            row[w] = ~v[w];
        if (width_ > 0)
            row[width_ - 1] &= lastWordBits;
    }
}

bool SuffixLcsTable::step(std::size_t o, std::size_t k) const
{
    // Zero past the end lets the cursor look one row below the last one.
    if (o >= outer_ || k >= inner_)
        return false;
    const std::size_t bit = inner_ - 1 - k;
    return (rows_[o * width_ + bit / wordBits] >> (bit % wordBits)) & 1;
}

std::int64_t SuffixLcsTable::length(std::size_t o, std::size_t k) const
{
    if (o >= outer_ || k >= inner_)
        return 0;
    const Word *row = rows_.data() + o * width_;
    const std::size_t bits = inner_ - k; // bits 0 .. bits - 1 stand for k .. inner - 1
    std::int64_t total = 0;
    for (std::size_t w = 0; w < bits / wordBits; ++w)
        total += std::popcount(row[w]);
    // With 70 inner elements and k = 4, bits is 66: one whole word and the lowest 2 bits of the
    // next. When nothing is left over, the test also avoids reading past the row.
    if (bits % wordBits != 0)
        total += std::popcount(row[bits / wordBits] & ((Word{1} << (bits % wordBits)) - 1));
    return total;
}

SuffixLcsTable::Cursor::Cursor(const SuffixLcsTable &table)
    : table_(table), here_(table.length(0, 0)), below_(table.length(1, 0))
{
}

std::int64_t SuffixLcsTable::Cursor::at(bool nextOuter, bool nextInner) const
{
    const std::int64_t value = nextOuter ? below_ : here_;
    return nextInner ? value - table_.step(o_ + nextOuter, k_) : value;
}

void SuffixLcsTable::Cursor::advanceOuter()
{
    ++o_;
    here_ = below_;
    below_ = table_.length(o_ + 1, k_);
}

void SuffixLcsTable::Cursor::advanceInner()
{
    // Both steps belong to the old k, so they must be subtracted before it grows.
    here_ -= table_.step(o_, k_);
    below_ -= table_.step(o_ + 1, k_);
    ++k_;
}

} // namespace ww::Review
