// Cutting code out of a 100,000-unit text and putting it back into the model's unchanged answer.
#include "bench/HeapCounter.h"
#include "bench/Prose.h"
#include "core/text/CodeProtection.h"

#include <QString>

#include <benchmark/benchmark.h>

using namespace ww;
using namespace ww::bench;

namespace {

// Comparing units with protected_units shows how much shorter or longer the text becomes once its
// spans are cut out.
void describe(benchmark::State &state, const QString &text, const ProtectedText &protectedText)
{
    state.counters["units"] = static_cast<double>(text.size());
    state.counters["spans"] = static_cast<double>(protectedText.spans.size());
    state.counters["protected_units"] = static_cast<double>(protectedText.text.size());
}

// The last protect call only feeds the counters; it runs after the loop, outside both the heap
// figures and the times.
void BM_CodeProtect(benchmark::State &state, QString (*sample)(qsizetype))
{
    const QString text = sample(maxUnits);
    measure(state, [&] { benchmark::DoNotOptimize(CodeProtection::protect(text)); });
    describe(state, text, CodeProtection::protect(text));
}
// The middle argument becomes part of the reported name, as in BM_CodeProtect/no_code, and the
// last one is passed as `sample`.
BENCHMARK_CAPTURE(BM_CodeProtect, no_code, mixedProse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CodeProtect, prose_with_code, proseWithCode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CodeProtect, spans_only, codeSpansOnly)->Unit(benchmark::kMillisecond);

void BM_CodeRestore(benchmark::State &state, QString (*sample)(qsizetype))
{
    const QString text = sample(maxUnits);
    // Cut once, up front, so that the measured call is restore alone.
    const ProtectedText protectedText = CodeProtection::protect(text);
    // Times for a restore that loses text would mean nothing, so one round trip is checked first;
    // on a mismatch the run is reported as an error and never enters the loop.
    if (CodeProtection::restore(protectedText.text, protectedText.spans) != text) {
        state.SkipWithError("restore does not give the text back");
        return;
    }
    measure(state, [&] { benchmark::DoNotOptimize(CodeProtection::restore(protectedText.text, protectedText.spans)); });
    describe(state, text, protectedText);
}
BENCHMARK_CAPTURE(BM_CodeRestore, no_code, mixedProse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CodeRestore, prose_with_code, proseWithCode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CodeRestore, spans_only, codeSpansOnly)->Unit(benchmark::kMillisecond);

} // namespace
