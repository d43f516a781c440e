/*
 * Each wait gets its own gate, which pass() opens with true and cancellation with false; waitOut()
 * turns that result into the ending.
 */
#include "tests/support/fakes/ManualDeadline.h"

namespace ww::test {

namespace {

QCoro::Task<> waitOut(FirstResult<bool> passed, std::shared_ptr<ManualDeadline::Ending> ending, CancellationToken cancel)
{
    const CancellationRegistration registration = cancel.onCancel([passed]() mutable { passed.resume(false); });
    const bool hasPassed = co_await passed.wait();
    *ending = hasPassed ? ManualDeadline::Ending::passed : ManualDeadline::Ending::cancelled;
}

} // namespace

void ManualDeadline::pass()
{
    passed_ = true;
    for (Wait &wait : waits_)
        wait.passed.resume(true);
}

QCoro::Task<> ManualDeadline::wait(CancellationToken cancel)
{
    Wait &wait = waits_.emplace_back();
    if (passed_)
        wait.passed.resume(true);
    // The coroutine gets its own copies of the gate and the ending pointer, so it stays valid when
    // `waits_` grows and moves its elements.
    return waitOut(wait.passed, wait.ending, std::move(cancel));
}

} // namespace ww::test
