// Cleaning a 100,000-unit answer: as it should come, and in each wrapper models put around it.
#include "bench/HeapCounter.h"
#include "bench/Prose.h"
#include "core/text/OutputCleaner.h"
#include "core/text/TextWhitespace.h"

#include <QString>

#include <benchmark/benchmark.h>

using namespace ww;
using namespace ww::bench;

namespace {

// The answer is exactly 100,000 units, wrapper included; the input is the text inside it.
void BM_OutputClean(benchmark::State &state, const char16_t *before, const char16_t *after)
{
    const QString opening = QString::fromUtf16(before);
    const QString closing = QString::fromUtf16(after);
    const QString input = mixedProse(maxUnits - opening.size() - closing.size());
    const QString answer = opening + input + closing;
    if (OutputCleaner::clean(answer, input) != trimmedText(input)) {
        state.SkipWithError("the wrapper was not removed");
        return;
    }
    measure(state, [&] { benchmark::DoNotOptimize(OutputCleaner::clean(answer, input)); });
    state.counters["units"] = static_cast<double>(answer.size());
}
BENCHMARK_CAPTURE(BM_OutputClean, plain, u"", u"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OutputClean, tagged, u"<text_to_correct>\n", u"\n</text_to_correct>")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OutputClean, preamble, u"Here is the corrected text:\n", u"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OutputClean, fenced, u"```\n", u"\n```")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OutputClean, quoted, u"\"", u"\"")->Unit(benchmark::kMillisecond);
// Every rule in turn: all four passes of the cleaner.
BENCHMARK_CAPTURE(BM_OutputClean, all_wrappers, u"<text_to_correct>\nHere is the corrected text:\n```\n\"",
                  u"\"\n```\n</text_to_correct>")
    ->Unit(benchmark::kMillisecond);

} // namespace
