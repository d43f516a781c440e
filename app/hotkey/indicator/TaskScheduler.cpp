/*
 * Runs a callback after a delay as a coroutine task. schedule() spawns a task that sleeps and then
 * calls the work, and hands back a ScheduledWork whose cancel() reaches that task through its
 * handle.
 */
#include "app/hotkey/indicator/TaskScheduler.h"

#include "core/async/Sleep.h"
#include "core/async/Spawn.h"

namespace ww {

namespace {

QCoro::Task<> waitThenRun(std::chrono::milliseconds after, std::function<void()> work, CancellationToken token)
{
    // Awaited in a statement of its own: g++ 12 mishandles co_await inside "||".
    const bool elapsed = co_await sleepFor(after, token);
    // The second test covers a cancel that arrives after the delay has elapsed but before this
    // coroutine resumes.
    if (!elapsed || token.isCancelled())
        co_return;
    work();
}

class Work final : public ScheduledWork {
public:
    explicit Work(TaskHandle<void> task) : task_(std::move(task)) {}
    void cancel() override { task_.cancel(); }

private:
    TaskHandle<void> task_;
};

} // namespace

std::unique_ptr<ScheduledWork> TaskScheduler::schedule(std::chrono::milliseconds after, std::function<void()> work)
{
    // Keeps the delay and the callback together until spawn() supplies the token. The call moves
    // the callback out, so it is good for one call only.
    struct Start {
        std::chrono::milliseconds after;
        std::function<void()> work;
        QCoro::Task<> operator()(CancellationToken token) { return waitThenRun(after, std::move(work), std::move(token)); }
    };
    return std::make_unique<Work>(spawn(Start{after, std::move(work)}));
}

} // namespace ww
