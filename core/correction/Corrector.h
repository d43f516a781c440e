#pragma once

#include "core/correction/Correction.h"
#include "core/correction/CorrectionProvider.h"
#include "core/correction/ModelInfo.h"
#include "core/correction/PromptStrategy.h"
#include "core/async/Cancellation.h"

#include <QCoroTask>

#include <cstdint>
#include <memory>

namespace ww {

// Turns one input and a chosen model into a checked correction: input checks, code protection, the
// prompts, one ask of the provider (resent once at once after a transient failure), checks and cleaning
// of the answer, restoring of the code, and one more ask with a warning when the model damaged a marker.
// A plain value without mutable state; copies may correct at the same time.
class Corrector {
public:
    static constexpr std::int64_t maxOutputTokens = 8192;
    static constexpr qsizetype maxTextLength = 100000; // UTF-16 units

    // The longest answer taken for a protected text of `length` units, before cleaning. A restyle may
    // double a short text and a wrapper adds a line or a pair of tags; an answer past this bound is
    // something other than the text corrected, and cleaning and diffing megabytes of it would freeze
    // the program.
    static constexpr qsizetype maxAnswerLength(qsizetype length) { return 4 * length + 1000; }

    Corrector(std::shared_ptr<CorrectionProvider> provider, PromptStrategy strategy);

    // Fails with CorrectionError. `cancel` is looked at before every send, and a provider that stops
    // on it or a transient failure seen after it ends in "Correction cancelled."; an answer or another
    // error that arrives anyway is taken as it is. Errors of the strategy pass through unchanged. The task keeps the provider alive
    // and does not need this corrector once started.
    QCoro::Task<CorrectionResult> correct(CorrectionInput input, ModelInfo model, CancellationToken cancel = {}) const;

    const std::shared_ptr<CorrectionProvider> &provider() const { return provider_; }
    const PromptStrategy &strategy() const { return strategy_; }

private:
    std::shared_ptr<CorrectionProvider> provider_;
    PromptStrategy strategy_;
};

} // namespace ww
