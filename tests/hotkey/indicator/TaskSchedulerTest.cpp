/*
 * Checks against real timers that a scheduled task runs once after its delay and that a cancelled
 * one never does.
 */
#include "app/hotkey/indicator/TaskScheduler.h"

#include "core/async/Sleep.h"
#include "core/async/RunToCompletion.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace ww;
using namespace std::chrono_literals;

namespace {

TEST(TaskScheduler, RunsWorkAfterTheDelayAndNotOnceCancelled)
{
    TaskScheduler scheduler;
    QElapsedTimer clock;
    clock.start();
    qint64 ranAt = -1;
    int runs = 0;
    bool cancelledRan = false;
    const auto kept = scheduler.schedule(40ms, [&] {
        ranAt = clock.elapsed();
        ++runs;
    });
    const auto cancelled = scheduler.schedule(20ms, [&] { cancelledRan = true; });
    cancelled->cancel();
    // A repeated cancel must be accepted like the first.
    cancelled->cancel();

    // By 120 ms both deadlines, 20 and 40 ms, are well past, so each task has had its chance to
    // run.
    runToCompletion(sleepFor(120ms));
    EXPECT_GE(ranAt, 40);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(cancelledRan);

    // A cancel after it ran changes nothing, and it never runs again.
    kept->cancel();
    runToCompletion(sleepFor(80ms));
    EXPECT_EQ(runs, 1);
}

} // namespace
