#include "tests/support/fakes/ManualDeadline.h"

namespace ww::test {

namespace {

QCoro::Task<> waitOut(FirstResult<bool> passed, std::shared_ptr<ManualDeadline::Ending> ending, CancellationToken cancel)
{
    const CancellationRegistration registration = cancel.onCancel([passed]() mutable { passed.resume(false); });
    *ending = co_await passed.wait() ? ManualDeadline::Ending::passed : ManualDeadline::Ending::cancelled;
}

} // namespace

QCoro::Task<> ManualDeadline::wait(CancellationToken cancel)
{
    started_ = true;
    return waitOut(passed_, ending_, std::move(cancel));
}

} // namespace ww::test
