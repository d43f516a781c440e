/*
 * Schedules two callbacks on one scheduler, cancels the earlier one twice before it is due, then
 * waits past both delays to see that just the other ran.
 */
#include "app/flow/indicator/TaskScheduler.h"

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
    bool cancelledRan = false;
    const auto kept = scheduler.schedule(40ms, [&] { ranAt = clock.elapsed(); });
    const auto cancelled = scheduler.schedule(20ms, [&] { cancelledRan = true; });
    cancelled->cancel();
    cancelled->cancel();

    runToCompletion(sleepFor(120ms));
    // ranAt starts at -1, so this also fails when the callback never ran.
    EXPECT_GE(ranAt, 40);
    EXPECT_FALSE(cancelledRan);
    kept->cancel(); // after it ran: nothing happens
}

} // namespace
