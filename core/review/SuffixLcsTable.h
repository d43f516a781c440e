#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ww::Review {

// The lengths L[o][k] of the longest common subsequences of outer[o..] and inner[k..], for two
// sequences of token numbers, one bit per cell: L[o][k] - L[o][k + 1] is 0 or 1, so each row is a
// bit set whose counts give the lengths. The rows come from the bit-parallel LCS recurrence on the
// reversed sequences, 64 cells a step. Put the shorter sequence outside: a row costs a few words
// of padding, and moving to the next row counts one row's bits.
class SuffixLcsTable {
public:
    // Negative numbers match nothing, not even each other.
    SuffixLcsTable(std::span<const int> outer, std::span<const int> inner);

    // Walks the table with o and k only ever growing, holding L over the block o..o+1 x k..k+1.
    class Cursor {
    public:
        explicit Cursor(const SuffixLcsTable &table);

        // L[o + nextOuter][k + nextInner]; k + nextInner must not pass the inner length.
        std::int64_t at(bool nextOuter, bool nextInner) const;
        void advanceOuter();
        void advanceInner();

    private:
        const SuffixLcsTable &table_;
        std::size_t o_ = 0;
        std::size_t k_ = 0;
        std::int64_t here_ = 0;  // L[o][k]
        std::int64_t below_ = 0; // L[o + 1][k]
    };

private:
    using Word = std::uint64_t;
    static constexpr std::size_t wordBits = 64;

    // L[o][k] - L[o][k + 1], kept at bit inner - 1 - k of row o; rows at and past the outer length are zero.
    bool step(std::size_t o, std::size_t k) const;
    // L[o][k]: the bits of row o for k and everything after it.
    std::int64_t length(std::size_t o, std::size_t k) const;

    std::size_t outer_ = 0;
    std::size_t inner_ = 0;
    std::size_t width_ = 0; // words a row
    std::vector<Word> rows_;
};

} // namespace ww::Review
