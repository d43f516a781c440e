// Language detection and the word-level review at the largest inputs they take.
#include "bench/HeapCounter.h"
#include "bench/Prose.h"
#include "bench/ReviewFirstCall.h"
#include "core/review/Review.h"
#include "core/review/LanguageDetector.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

using namespace ww;
using namespace ww::bench;

namespace {

// The first `count` tokens of mixed prose.
QStringList proseTokens(std::size_t count)
{
    const QString text = mixedProse(static_cast<qsizetype>(count) * 4);
    QStringList tokens;
    for (const Review::Token &token : Review::tokenize(text)) {
        if (static_cast<std::size_t>(tokens.size()) == count)
            break;
        tokens.append(token.value.toString());
    }
    return tokens;
}

// The same tokens with `edits` words, spread evenly, changed as a proofreader would.
QStringList withEdits(QStringList tokens, int edits)
{
    const qsizetype step = tokens.size() / (edits + 1);
    for (int e = 1; e <= edits; ++e) {
        qsizetype at = e * step;
        while (at < tokens.size() && !tokens[at].front().isLetter())
            ++at;
        if (at < tokens.size())
            tokens[at] = e % 2 ? tokens[at].toUpper() : tokens[at] + QStringLiteral("s");
    }
    return tokens;
}

void reviewPair(benchmark::State &state, const QString &original, const QString &corrected)
{
    const auto n = static_cast<std::int64_t>(Review::tokenize(original).size());
    const auto m = static_cast<std::int64_t>(Review::tokenize(corrected).size());
    const std::int64_t cells = (n + 1) * (m + 1);
    std::size_t edits = 0;
    reportHeap(state, [&] { benchmark::DoNotOptimize(Review::make(original, corrected)); });
    for (auto _ : state) {
        CorrectionReview review = Review::make(original, corrected);
        edits = review.edits.size();
        benchmark::DoNotOptimize(review);
    }
    state.counters["units"] = static_cast<double>(original.size());
    state.counters["tokens_original"] = static_cast<double>(n);
    state.counters["tokens_corrected"] = static_cast<double>(m);
    state.counters["edits"] = static_cast<double>(edits);
    // One bit a cell, a row of 64-bit words for each token of the shorter text; no table above the limit.
    const std::int64_t tableBytes = std::min(n, m) * ((std::max(n, m) + 63) / 64) * 8;
    state.counters["table_bytes"] = cells > Review::maxTableCells ? 0.0 : static_cast<double>(tableBytes);
}

void BM_DetectMixedProse(benchmark::State &state)
{
    const QString text = mixedProse(maxUnits);
    measure(state, [&] { benchmark::DoNotOptimize(LanguageDetector::detect(text)); });
    state.counters["units"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_DetectMixedProse)->Unit(benchmark::kMillisecond);

// The review's tokens of the largest text it takes.
void BM_TokenizeMixedProse(benchmark::State &state)
{
    const QString text = mixedProse(maxUnits);
    measure(state, [&] { benchmark::DoNotOptimize(Review::tokenize(text)); });
    state.counters["units"] = static_cast<double>(text.size());
    state.counters["tokens"] = static_cast<double>(Review::tokenize(text).size());
}
BENCHMARK(BM_TokenizeMixedProse)->Unit(benchmark::kMillisecond);

// Square tables of n tokens a side: 1,413 is the largest under the cell limit, 1,414 the smallest above it.
void BM_ReviewSimilarTexts(benchmark::State &state)
{
    const QStringList tokens = proseTokens(static_cast<std::size_t>(state.range(0)));
    reviewPair(state, tokens.join(QString()), withEdits(tokens, 40).join(QString()));
}
BENCHMARK(BM_ReviewSimilarTexts)->Arg(1413)->Arg(1414)->Unit(benchmark::kMillisecond);

// Exactly 2,000,000 cells: 999 original tokens against 1,999 corrected ones.
std::pair<QString, QString> exactLimitPair()
{
    const QStringList tokens = proseTokens(1999);
    return {tokens.mid(0, 999).join(QString()), withEdits(tokens, 40).join(QString())};
}

void BM_ReviewExactLimit(benchmark::State &state)
{
    const auto [original, corrected] = exactLimitPair();
    reviewPair(state, original, corrected);
}
BENCHMARK(BM_ReviewExactLimit)->Unit(benchmark::kMillisecond);

// The same pair as the first review of a process: each iteration starts this program afresh, which
// times its first call (compiling the patterns, touching every page it takes for the first time)
// and a second one.
void BM_ReviewExactLimitFirstCall(benchmark::State &state)
{
    const auto [original, corrected] = exactLimitPair();
    QTemporaryFile input;
    if (!input.open() || input.write(original.toUtf8() + '\0' + corrected.toUtf8()) < 0 || !input.flush()) {
        state.SkipWithError("cannot write the texts");
        return;
    }
    double secondCalls = 0;
    for (auto _ : state) {
        QProcess run;
        run.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(reviewFirstCallFlag), input.fileName()});
        const QList<QByteArray> times = run.waitForFinished(60'000) && run.exitCode() == 0
                                            ? run.readAllStandardOutput().trimmed().split(' ')
                                            : QList<QByteArray>();
        if (times.size() != 3) {
            state.SkipWithError("the fresh run failed");
            return;
        }
        state.SetIterationTime(static_cast<double>(times[0].toLongLong()) / 1e9);
        secondCalls += static_cast<double>(times[1].toLongLong()) / 1e6;
    }
    state.counters["second_call_ms"] = secondCalls / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReviewExactLimitFirstCall)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A typical email: about 2,000 characters with 20 edits.
void BM_ReviewEmail(benchmark::State &state)
{
    QStringList tokens = proseTokens(2'000);
    qsizetype length = 0;
    qsizetype count = 0;
    while (count < tokens.size() && length < 2'000)
        length += tokens[count++].size();
    tokens.resize(count);
    reviewPair(state, tokens.join(QString()), withEdits(tokens, 20).join(QString()));
}
BENCHMARK(BM_ReviewEmail)->Unit(benchmark::kMicrosecond);

} // namespace
