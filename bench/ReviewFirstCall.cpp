/*
 * Reads two texts from a file, reviews them twice in a row and prints a line of three numbers:
 * both times and an edit count. The caller that starts this process splits that line on spaces and
 * requires exactly three fields.
 */
#include "bench/ReviewFirstCall.h"

#include "core/review/Review.h"

#include <QFile>

#include <chrono>
#include <cstdio>

namespace ww::bench {

namespace {

std::int64_t nanosecondsOf(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
}

} // namespace

int reviewFirstCall(const QString &inputPath)
{
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return 1;
    // The original, a NUL, the corrected text.
    const QByteArray bytes = input.readAll();
    const qsizetype separator = bytes.indexOf('\0');
    const QString original = QString::fromUtf8(bytes.left(separator));
    const QString corrected = QString::fromUtf8(bytes.mid(separator + 1));

    const auto start = std::chrono::steady_clock::now();
    // No review may run earlier in this process, or the first time would no longer include the
    // one-off costs.
    const CorrectionReview first = Review::make(original, corrected);
    const auto between = std::chrono::steady_clock::now();
    const CorrectionReview second = Review::make(original, corrected);
    const auto end = std::chrono::steady_clock::now();
    // Printing the edits of both reviews keeps both results in use.
    std::printf("%lld %lld %zu\n", static_cast<long long>(nanosecondsOf(between - start)),
                static_cast<long long>(nanosecondsOf(end - between)), first.edits.size() + second.edits.size());
    return 0;
}

} // namespace ww::bench
