/*
 * Queues scripted outcomes and gives one to each request. correct() is a plain function, not a
 * coroutine: it records the request, calls onRequest and takes its step before play() starts as
 * the coroutine that answers or throws. A request beyond the script therefore throws from the call
 * itself, not from the awaited task.
 */
#include "tests/support/fakes/ScriptedProvider.h"

#include "core/async/Sleep.h"
#include "tests/support/fakes/UntilCancelled.h"

#include <stdexcept>
#include <utility>

namespace ww::test {

namespace {

// Runs without the provider object, so a provider dropped mid-request leaves nothing dangling.
QCoro::Task<ProviderResponse> play(ScriptedProvider::Step step, CancellationToken cancel)
{
    // untilCancelled() ends by throwing, so a Hang never reaches the lines below. The other steps
    // do not look at the token.
    if (std::holds_alternative<ScriptedProvider::Hang>(step))
        co_await untilCancelled(std::move(cancel));
    const std::chrono::milliseconds none(0);
    co_await sleepFor(none);
    if (auto *response = std::get_if<ProviderResponse>(&step))
        co_return std::move(*response);
    if (auto *error = std::get_if<CorrectionError>(&step))
        throw *error;
    std::rethrow_exception(std::get<std::exception_ptr>(step));
}

} // namespace

ScriptedProvider &ScriptedProvider::then(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

ScriptedProvider &ScriptedProvider::thenAnswer(QString text, std::optional<QString> finishReason)
{
    ProviderResponse response;
    response.text = std::move(text);
    response.finishReason = std::move(finishReason);
    return then(std::move(response));
}

ScriptedProvider &ScriptedProvider::thenFail(QString message, RetryKind kind)
{
    return then(CorrectionError(std::move(message), kind));
}

QCoro::Task<ProviderResponse> ScriptedProvider::correct(QString system, QString user, QString model,
                                                        std::int64_t maxTokens, std::optional<double> temperature,
                                                        CancellationToken cancel)
{
    requests_.push_back({std::move(system), std::move(user), std::move(model), maxTokens, temperature});
    // The callback runs before the check for an empty script, so it may still add the step that
    // this very request takes.
    if (onRequest)
        onRequest(requests_.back());
    if (steps_.empty())
        throw std::logic_error("request beyond the script");
    Step step = std::move(steps_.front());
    steps_.pop_front();
    return play(std::move(step), std::move(cancel));
}

} // namespace ww::test
