#include "core/async/Cancellation.h"
#include "core/async/FirstResult.h"
#include "core/async/RunToCompletion.h"
#include "core/async/Sleep.h"
#include "core/async/Spawn.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using namespace ww;

namespace {

QCoro::Task<int> appendAndReturn(std::vector<QString> *log, QString entry, int value)
{
    log->push_back(entry);
    co_return value;
}

QCoro::Task<int> throwAfterSleep()
{
    co_await sleepFor(5ms);
    throw std::logic_error("boom");
}

QCoro::Task<> waitUntilCancelled(CancellationToken token)
{
    co_await sleepFor(1h, token);
}

} // namespace

TEST(Spawn, StartsOnlyAfterTheCallerReturnsAndDeliversItsValue)
{
    std::vector<QString> log;
    auto handle = spawn([&log] { return appendAndReturn(&log, QStringLiteral("task"), 7); });
    log.push_back(QStringLiteral("caller"));
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("caller")}));
    EXPECT_EQ(runToCompletion(handle.result()), 7);
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("caller"), QStringLiteral("task")}));
}

TEST(Spawn, RethrowsToTheAwaiterAndSurvivesWhenNobodyAwaits)
{
    auto awaited = spawn([] { return throwAfterSleep(); });
    EXPECT_THROW(runToCompletion(awaited.result()), std::logic_error);

    auto unobserved = spawn([] { return throwAfterSleep(); });
    // Nobody awaits: the exception is caught and logged, the loop goes on.
    runToCompletion(sleepFor(30ms));
    EXPECT_TRUE(unobserved.isFinished());
}

TEST(Spawn, CancellingTheHandleEndsATaskThatWaitsOnItsToken)
{
    auto handle = spawn([](CancellationToken token) { return sleepFor(1h, token); });
    QTimer::singleShot(10ms, [handle] { handle.cancel(); });
    EXPECT_FALSE(runToCompletion(handle.result(), 2s));
    EXPECT_TRUE(handle.isCancelled());
}

TEST(Spawn, KeepsTheCapturesOfACoroutineLambdaAliveUntilTheTaskEnds)
{
    auto handle = spawn([text = QStringLiteral("still here")]() -> QCoro::Task<QString> {
        co_await sleepFor(5ms);
        co_return text;
    });
    EXPECT_EQ(runToCompletion(handle.result()), QStringLiteral("still here"));
}

TEST(Cancellation, CallbackRunsOnceAndAtOnceWhenAlreadyCancelled)
{
    CancellationSource source;
    int calls = 0;
    auto registration = source.token().onCancel([&calls] { ++calls; });
    EXPECT_TRUE(source.cancel());
    EXPECT_FALSE(source.cancel());
    EXPECT_EQ(calls, 1);

    int late = 0;
    auto lateRegistration = source.token().onCancel([&late] { ++late; });
    EXPECT_EQ(late, 1);
}

TEST(Cancellation, DroppedRegistrationAndDefaultTokenNeverCall)
{
    CancellationSource source;
    int calls = 0;
    { auto registration = source.token().onCancel([&calls] { ++calls; }); }
    source.cancel();
    EXPECT_EQ(calls, 0);

    CancellationToken never;
    auto registration = never.onCancel([&calls] { ++calls; });
    EXPECT_FALSE(never.isCancelled());
    EXPECT_EQ(calls, 0);
}

TEST(Sleep, RunsItsFullTimeOrEndsEarlyWhenCancelled)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(runToCompletion(sleepFor(40ms)));
    EXPECT_GE(clock.elapsed(), 40);

    CancellationSource source;
    QTimer::singleShot(20ms, [&source] { source.cancel(); });
    clock.restart();
    EXPECT_FALSE(runToCompletion(sleepFor(10s, source.token()), 2s));
    EXPECT_LT(clock.elapsed(), 1000);

    EXPECT_FALSE(runToCompletion(sleepFor(10s, source.token()), 100ms)) << "an already cancelled token";
}

TEST(FirstResult, FirstOfferWinsAndLaterOnesAreDropped)
{
    FirstResult<int> slot;
    EXPECT_TRUE(slot.resume(1));
    EXPECT_FALSE(slot.resume(2));
    EXPECT_FALSE(slot.resumeWithError(std::make_exception_ptr(std::runtime_error("late"))));
    auto waiter = [](FirstResult<int> s) -> QCoro::Task<int> { co_return co_await s.wait(); };
    EXPECT_EQ(runToCompletion(waiter(slot)), 1);
}

TEST(FirstResult, ResumesItsWaiterFromTheLoopNotInsideTheOffer)
{
    FirstResult<int> slot;
    bool resumed = false;
    auto waiter = [](FirstResult<int> s, bool *flag) -> QCoro::Task<int> {
        int value = co_await s.wait();
        *flag = true;
        co_return value;
    };
    auto task = waiter(slot, &resumed);
    slot.resume(5);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(runToCompletion(std::move(task)), 5);
    EXPECT_TRUE(resumed);
}

TEST(FirstResult, ResumesExactlyOnceWhenTwoThreadsRace)
{
    for (int round = 0; round < 200; ++round) {
        FirstResult<int> slot;
        std::atomic<int> resumptions = 0;
        auto waiter = [](FirstResult<int> s, std::atomic<int> *count) -> QCoro::Task<int> {
            int value = -1;
            try {
                value = co_await s.wait();
            } catch (const std::runtime_error &) {
            }
            ++*count;
            co_return value;
        };
        auto task = waiter(slot, &resumptions);
        std::atomic<int> winners = 0;
        std::atomic<bool> go = false;
        auto racer = [&](int value) {
            while (!go) {}
            if (value % 2 ? slot.resume(value) : slot.resumeWithError(std::make_exception_ptr(std::runtime_error("e"))))
                ++winners;
        };
        std::thread a(racer, 1), b(racer, 2);
        go = true;
        a.join();
        b.join();
        const int value = runToCompletion(std::move(task));
        EXPECT_TRUE(value == 1 || value == -1) << value;
        EXPECT_EQ(winners, 1);
        runToCompletion(sleepFor(0ms));
        EXPECT_EQ(resumptions, 1);
    }
}

// The offer races the waiter's own check and suspension rather than a waiter already asleep: the
// producer spins a little longer each round, so its offer lands before, during and after the suspension.
// The producer's copy of the slot is often the last one, so the slot also dies on the producer's thread.
TEST(FirstResult, AnOfferLandingWhileTheWaiterSuspendsStillResumesIt)
{
    auto waiter = [](FirstResult<int> s) -> QCoro::Task<int> { co_return co_await s.wait(); };
    for (int round = 0; round < 400; ++round) {
        std::atomic<bool> ready = false;
        std::atomic<bool> go = false;
        std::optional<QCoro::Task<int>> task;
        std::thread producer;
        {
            FirstResult<int> slot;
            producer = std::thread([slot, round, &ready, &go]() mutable {
                ready = true;
                while (!go) {}
                for (int spin = 0; spin < round % 50 * 20; ++spin)
                    std::atomic_signal_fence(std::memory_order_seq_cst); // kept by the compiler
                slot.resume(round);
            });
            while (!ready) {}
            go = true;
            task.emplace(waiter(slot));
        }
        producer.join();
        ASSERT_EQ(runToCompletion(std::move(*task), 2s), round);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(RunToCompletion, RethrowsTheTaskExceptionAndFailsOnTimeOut)
{
    EXPECT_THROW(runToCompletion(throwAfterSleep()), std::logic_error);
    CancellationSource source;
    EXPECT_THROW(runToCompletion(waitUntilCancelled(source.token()), 30ms), RunTimedOut);
    // Let the abandoned task end, so nothing of it outlives the test.
    source.cancel();
    runToCompletion(sleepFor(5ms));
}
