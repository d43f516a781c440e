#include "tests/support/fakes/ControlledCorrector.h"

namespace ww::test {

namespace {

QCoro::Task<CorrectionOutput> waitFor(FirstResult<CorrectionOutput> outcome, bool stopOnCancel, CancellationToken cancel)
{
    CancellationRegistration registration;
    if (stopOnCancel) {
        registration = cancel.onCancel(
            [outcome]() mutable { outcome.resumeWithError(std::make_exception_ptr(OperationCancelled())); });
    }
    co_return co_await outcome.wait();
}

} // namespace

bool ControlledCorrector::answer(CorrectionOutput output)
{
    return !outcomes_.empty() && outcomes_.back().resume(std::move(output));
}

bool ControlledCorrector::fail(std::exception_ptr error)
{
    return !outcomes_.empty() && outcomes_.back().resumeWithError(std::move(error));
}

QCoro::Task<CorrectionOutput> ControlledCorrector::correct(CorrectionInput input, ModelInfo model, CancellationToken cancel)
{
    calls_.push_back({input, model, cancel});
    outcomes_.emplace_back();
    return waitFor(outcomes_.back(), onCancel_ == OnCancel::stop, std::move(cancel));
}

} // namespace ww::test
