#pragma once

#include "core/correction/Enumerations.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace ww {

// One word-level change. Offsets are UTF-16 units into the original text; only `accepted` changes after creation.
struct ReviewEdit {
    QString id; // "edit-" and the edit's index in its review
    QString original; // the original's units over start..<end; empty for a pure insertion
    QString corrected; // empty for a pure removal
    bool accepted = true;
    std::int64_t start = 0;
    std::int64_t end = 0; // exclusive; equal to start for a pure insertion

    friend bool operator==(const ReviewEdit &, const ReviewEdit &) = default;
};

// The edits between a text and its correction, in increasing order of start.
struct CorrectionReview {
    QString original;
    QString corrected;
    std::vector<ReviewEdit> edits;
    DetectedLanguage language = DetectedLanguage::unknown; // of the original

    // The original with every accepted edit applied.
    QString finalText() const;
    std::int64_t acceptedCount() const;

    friend bool operator==(const CorrectionReview &, const CorrectionReview &) = default;
};

namespace Review {

// Above this many table cells ((n + 1) x (m + 1) for n and m tokens) the texts are not diffed
// and the whole original becomes one edit.
inline constexpr std::int64_t maxTableCells = 2'000'000;

// A run of whitespace, a run of letters, digits and underscores, or one other character.
struct Token {
    QStringView value; // into the tokenized text
    qsizetype start = 0;
    qsizetype end = 0;
};

// One changed region: the removed tokens cover start..<end of the original.
struct Chunk {
    QString removed;
    QString added;
    std::int64_t start = 0;
    std::int64_t end = 0;

    friend bool operator==(const Chunk &, const Chunk &) = default;
};

// The tokens tile the text: no gap, no overlap, each at least one unit long.
std::vector<Token> tokenize(QStringView text);
// The tokens point into the text: a temporary would be gone before they are read.
std::vector<Token> tokenize(const QString &&text) = delete;

// Longest-common-subsequence diff of two token lists; originalLength is the original's length in units.
std::vector<Chunk> diff(const std::vector<Token> &original, const std::vector<Token> &corrected, qsizetype originalLength);

// Every edit starts accepted. Never fails.
CorrectionReview make(const QString &original, const QString &corrected);

} // namespace Review

} // namespace ww
