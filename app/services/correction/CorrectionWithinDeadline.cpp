/*
 * Races a correction against a deadline and gives the caller whichever outcome comes first. The
 * correction and the deadline run as separate spawned tasks, a third awaits the correction, and
 * all report through one shared FirstResult. Each side cancels the other when it finishes, so the
 * loser does not run on needlessly. The caller's own cancellation goes to the correction, whose
 * outcome then comes back the usual way.
 */
#include "app/services/correction/CorrectionWithinDeadline.h"

#include "app/services/correction/CorrectionTimedOut.h"
#include "core/async/FirstResult.h"
#include "core/async/Spawn.h"

#include <exception>
#include <utility>

namespace ww {

namespace {

using Correction = TaskHandle<CorrectionOutput>;
using FirstOutcome = FirstResult<CorrectionOutput>;

// Takes its arguments by value so that the coroutine's frame owns them across the suspension.
QCoro::Task<CorrectionOutput> runCorrection(std::shared_ptr<TextCorrecting> corrector, CorrectionInput input,
                                            ModelInfo model, CancellationToken cancel)
{
    co_return co_await corrector->correct(std::move(input), std::move(model), std::move(cancel));
}

QCoro::Task<> awaitDeadline(std::shared_ptr<CorrectionDeadline> deadline, Correction correction, FirstOutcome first,
                            CancellationToken self)
{
    co_await deadline->wait(self);
    if (self.isCancelled())
        co_return; // the correction ended first
    // The correction may still end after this and report to `first` as well; the timeout is
    // already on its way as the earlier outcome.
    correction.cancel();
    first.resumeWithError(std::make_exception_ptr(CorrectionTimedOut()));
}

using Outcome = std::shared_ptr<QCoro::Task<CorrectionOutput>>;

QCoro::Task<> awaitCorrection(Outcome outcome, TaskHandle<void> deadline, FirstOutcome first)
{
    std::exception_ptr error;
    try {
        CorrectionOutput output = co_await std::move(*outcome);
        // Wakes awaitDeadline, which finds its own token cancelled and leaves without reporting a
        // timeout.
        deadline.cancel();
        first.resume(std::move(output));
        co_return;
    } catch (...) {
        // Kept in a variable so that the waiter is resumed after the handler has ended, not while
        // the exception is still being handled.
        error = std::current_exception();
    }
    deadline.cancel();
    first.resumeWithError(error);
}

} // namespace

QCoro::Task<CorrectionOutput> correctWithinDeadline(std::shared_ptr<TextCorrecting> corrector, CorrectionInput input,
                                                    ModelInfo model, std::shared_ptr<CorrectionDeadline> deadline,
                                                    CancellationToken cancel)
{
    const Correction correction = spawn([corrector = std::move(corrector), input = std::move(input),
                                         model = std::move(model)](CancellationToken token) {
        return runCorrection(corrector, input, model, std::move(token));
    });
    // Must stay a named local: it then lasts until the final await is over, and a cancel during
    // the wait still reaches the correction.
    const CancellationRegistration forwardCancel = cancel.onCancel([correction] { correction.cancel(); });

    FirstOutcome first;
    const TaskHandle<void> deadlineTask = spawn([deadline = std::move(deadline), correction, first](CancellationToken self) {
        return awaitDeadline(deadline, correction, first, std::move(self));
    });
    // Taken at once, so an error the correction throws in its first turn counts as awaited.
    const Outcome outcome = std::make_shared<QCoro::Task<CorrectionOutput>>(correction.result());
    spawn([outcome, deadlineTask, first] { return awaitCorrection(outcome, deadlineTask, first); });

    co_return co_await first.wait();
}

} // namespace ww
