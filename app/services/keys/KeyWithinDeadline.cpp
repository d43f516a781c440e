/*
 * Races a key look-up against a deadline. Two spawned tasks share one FirstResult, and the caller
 * waits for whichever resumes it first. The look-up resumes it with its answer, while the timer
 * cancels the look-up and resumes it with unreadable.
 */
#include "app/services/keys/KeyWithinDeadline.h"

#include "core/async/FirstResult.h"
#include "core/async/Spawn.h"

namespace ww {

namespace {

using FirstLookup = FirstResult<APIKeyLookup>;

QCoro::Task<> lookUp(std::shared_ptr<APIKeyReading> keys, Provider provider, FirstLookup first, CancellationToken cancel)
{
    // Starting from unreadable means that an exception of any kind still gives the waiter an
    // answer, without waiting for the deadline.
    APIKeyLookup lookup = APIKeyLookup::unreadable();
    try {
        lookup = co_await keys->apiKey(provider, std::move(cancel));
    } catch (...) {
    }
    first.resume(std::move(lookup));
}

QCoro::Task<> expire(std::shared_ptr<CorrectionDeadline> deadline, TaskHandle<void> lookup, FirstLookup first,
                     CancellationToken self)
{
    co_await deadline->wait(self);
    if (self.isCancelled())
        co_return; // the key came first
    // Cancelling only asks the look-up to stop. Resuming here as well lets the caller go on even
    // if the store never reacts.
    lookup.cancel();
    first.resume(APIKeyLookup::unreadable());
}

} // namespace

QCoro::Task<APIKeyLookup> apiKeyWithinDeadline(std::shared_ptr<APIKeyReading> keys, Provider provider,
                                               std::shared_ptr<CorrectionDeadline> deadline, CancellationToken cancel)
{
    FirstLookup first;
    const TaskHandle<void> lookup = spawn([keys = std::move(keys), provider, first](CancellationToken token) {
        return lookUp(keys, provider, first, std::move(token));
    });
    const TaskHandle<void> timer = spawn([deadline = std::move(deadline), lookup, first](CancellationToken token) {
        return expire(deadline, lookup, first, std::move(token));
    });
    const CancellationRegistration forwardCancel = cancel.onCancel([lookup] { lookup.cancel(); });
    APIKeyLookup result = co_await first.wait();
    timer.cancel();
    co_return result;
}

} // namespace ww
