/*
 * Answers each request with the next step of a script: respond() records the request and takes the
 * step, and play() turns it into an answer, an exception or a wait on the cancellation token.
 */
#include "tests/support/fakes/ScriptedOnDeviceSession.h"

#include "core/async/Sleep.h"
#include "tests/support/fakes/UntilCancelled.h"

#include <stdexcept>

namespace ww::test {

namespace {

QCoro::Task<OnDeviceAnswer> play(ScriptedOnDeviceSession::Step step, CancellationToken cancel)
{
    if (std::holds_alternative<ScriptedOnDeviceSession::Hang>(step))
        co_await untilCancelled(std::move(cancel));
    const std::chrono::milliseconds none(0);
    co_await sleepFor(none);
    if (auto *answer = std::get_if<OnDeviceAnswer>(&step))
        co_return std::move(*answer);
    if (auto *failure = std::get_if<OnDeviceFailure>(&step))
        throw *failure;
    std::rethrow_exception(std::get<std::exception_ptr>(step));
}

} // namespace

QCoro::Task<OnDeviceAnswer> ScriptedOnDeviceSession::respond(QString instructions, QString prompt,
                                                             std::optional<double> temperature, CancellationToken cancel)
{
    requests_.push_back({instructions, prompt, temperature});
    // Not a coroutine, so this throws at the call itself and not when the task is awaited; the
    // request is already recorded.
    if (steps_.empty())
        throw std::logic_error("the on-device session got a request beyond its script");
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // The step moves into play()'s own frame and so outlives this call.
    return play(std::move(step), std::move(cancel));
}

} // namespace ww::test
