#pragma once

#include "app/services/correction/TextCorrecting.h"
#include "core/async/FirstResult.h"

#include <exception>
#include <memory>
#include <vector>

namespace ww::test {

// A corrector the test finishes by hand: a correction waits until `answer` or `fail` is called.
// When it honours cancellation, a cancelled correction ends at once with OperationCancelled; when it
// ignores it, it goes on waiting, as a model that does not listen would.
class ControlledCorrector : public TextCorrecting {
public:
    enum class OnCancel { stop, ignore };

    struct Call {
        CorrectionInput input;
        ModelInfo model;
        CancellationToken cancel;
    };

    explicit ControlledCorrector(OnCancel onCancel = OnCancel::stop) : onCancel_(onCancel) {}

    // Finish the latest correction; it takes effect on the next turn of the event loop. False when
    // there is none or it had already ended (by cancellation, say).
    bool answer(CorrectionOutput output);
    bool fail(std::exception_ptr error);

    const std::vector<Call> &calls() const { return calls_; }
    // Whether the last correction's token has been cancelled.
    bool wasCancelled() const { return !calls_.empty() && calls_.back().cancel.isCancelled(); }

    QCoro::Task<CorrectionOutput> correct(CorrectionInput input, ModelInfo model, CancellationToken cancel) override;

private:
    OnCancel onCancel_;
    std::vector<Call> calls_;
    std::vector<FirstResult<CorrectionOutput>> outcomes_;
};

} // namespace ww::test
