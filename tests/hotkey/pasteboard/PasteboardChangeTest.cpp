/*
 * Pins how a wait for a pasteboard change paces its reads, with a fake sleeper in place of real
 * time, then checks on the real clock that a TaskSleeper sleeps its full time though its caller
 * was cancelled.
 */
#include "app/hotkey/pasteboard/PasteboardChange.h"
#include "core/async/RunToCompletion.h"
#include "core/async/Spawn.h"
#include "tests/support/fakes/FakePasteboard.h"
#include "tests/support/fakes/FakeSleeper.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

TEST(PasteboardChangeTest, PollsUntilTheCountMovesOrTheTimeoutPasses)
{
    struct Case {
        const char *label;
        int changesAt; // -1: never
        int timeout;
        bool changed;
        int reads;
        int sleeps;
    };
    // At a step of 20 ms, 600 ms make 30 sleeps and 31 reads, as one read comes before the first
    // sleep. A change at 35 ms is missed at 0 and 20 and seen at 40: 3 reads, 2 sleeps.
    const Case cases[] = {
        {"no change in 600 ms", -1, 600, false, 31, 30},
        {"timeout 0 reads once", -1, 0, false, 1, 0},
        {"moved before the first read", 0, 600, true, 1, 0},
        {"moved at 35 ms, seen after 40", 35, 600, true, 3, 2},
        {"moved at 600 ms, seen at the last read", 600, 600, true, 31, 30},
    };
    for (const Case &c : cases) {
        FakePasteboard pasteboard;
        FakeSleeper sleeper;
        // The hook below runs only during a sleep, too late for a change due before the first
        // read.
        if (c.changesAt == 0)
            pasteboard.count = 1;
        sleeper.onSleep = [&](int now) {
            if (c.changesAt > 0 && now >= c.changesAt)
                pasteboard.count = 1;
        };
        const bool changed = runToCompletion(waitForPasteboardChange(pasteboard, 0, c.timeout, 20, sleeper));
        EXPECT_EQ(changed, c.changed) << c.label;
        EXPECT_EQ(pasteboard.countReads, c.reads) << c.label;
        EXPECT_EQ(sleeper.sleeps.size(), c.sleeps) << c.label;
    }
}

QCoro::Task<> sleepThrough(TaskSleeper *sleeper)
{
    co_await sleeper->sleep(450);
}

TEST(TaskSleeperTest, CancellingTheCallerDoesNotShortenTheWait)
{
    TaskSleeper sleeper;
    QElapsedTimer timer;
    timer.start();
    const TaskHandle<void> handle = spawn([&sleeper] { return sleepThrough(&sleeper); });
    handle.cancel();
    runToCompletion(handle.result());
    EXPECT_GE(timer.elapsed(), 450);
}

} // namespace
} // namespace ww::test
