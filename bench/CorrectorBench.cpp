// The engine's own work for one correction of 100,000 units, with a provider that answers at once.
#include "bench/HeapCounter.h"
#include "bench/Prose.h"
#include "core/text/CodeProtection.h"
#include "core/correction/Corrector.h"
#include "core/correction/Models.h"
#include "core/text/TextWhitespace.h"
#include "core/async/RunToCompletion.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ww;
using namespace ww::bench;

namespace {

// Hands back a fixed answer without waiting, so only the corrector's own steps are timed.
class InstantProvider final : public CorrectionProvider {
public:
    InstantProvider(Provider kind, QString answer) : kind_(kind), answer_(std::move(answer)) {}

    Provider kind() const override { return kind_; }

    QCoro::Task<ProviderResponse> correct(QString, QString, QString, std::int64_t, std::optional<double>,
                                          CancellationToken) override
    {
        co_return ProviderResponse{answer_, 25'000, 25'000, 50'000, QStringLiteral("stop"), std::nullopt};
    }

private:
    Provider kind_;
    QString answer_;
};

// The model hands the protected text back unchanged, markers and all.
void BM_CorrectorCorrect(benchmark::State &state, QString (*sample)(qsizetype))
{
    const ModelInfo model = *Models::defaultModel({{Provider::openai, true}});
    const CorrectionInput input{sample(maxUnits), WritingStyle::grammar, std::nullopt, DetectedLanguage::en};
    const Corrector corrector(std::make_shared<InstantProvider>(model.provider, CodeProtection::protect(input.text).text),
                              PromptStrategy::defaultStrategy());
    const auto correct = [&] { return runToCompletion(corrector.correct(input, model)); };
    if (correct().text != trimmedText(input.text)) {
        state.SkipWithError("the correction does not give the text back");
        return;
    }
    measure(state, [&] { benchmark::DoNotOptimize(correct()); });
    state.counters["units"] = static_cast<double>(input.text.size());
}
BENCHMARK_CAPTURE(BM_CorrectorCorrect, no_code, mixedProse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CorrectorCorrect, prose_with_code, proseWithCode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CorrectorCorrect, spans_only, codeSpansOnly)->Unit(benchmark::kMillisecond);

} // namespace
