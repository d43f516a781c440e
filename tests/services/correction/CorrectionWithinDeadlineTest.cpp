// The race of a hotkey correction against its deadline: the first outcome wins, the later one is
// dropped without harm (run under the address sanitizer), and a caller's cancel reaches only the correction.
#include "app/services/correction/CorrectionTimedOut.h"
#include "app/services/correction/CorrectionWithinDeadline.h"
#include "app/services/correction/SleepingDeadline.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Models.h"
#include "tests/support/fakes/ControlledCorrector.h"
#include "tests/support/fakes/ManualDeadline.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;
using namespace std::chrono_literals;

namespace {

using Ending = ManualDeadline::Ending;

const CorrectionOutput kOutput{QStringLiteral("Corrected."), 12, 30};

// Lets every task queued so far run its next step.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

struct Race {
    std::shared_ptr<ControlledCorrector> corrector;
    std::shared_ptr<CorrectionDeadline> deadline;
    CancellationSource caller;
    QCoro::Task<CorrectionOutput> run;

    explicit Race(ControlledCorrector::OnCancel onCancel = ControlledCorrector::OnCancel::stop,
                  std::shared_ptr<CorrectionDeadline> d = std::make_shared<ManualDeadline>())
        : corrector(std::make_shared<ControlledCorrector>(onCancel)), deadline(std::move(d)),
          run(correctWithinDeadline(corrector, {QStringLiteral("Fix me."), WritingStyle::grammar, {}, {}},
                                    Models::all().front(), deadline, caller.token()))
    {
        settle(); // the correction and the deadline have started
    }

    ManualDeadline &manual() { return static_cast<ManualDeadline &>(*deadline); }
};

TEST(CorrectionWithinDeadline, CorrectionFirstGivesItsValueAndEndsTheDeadline)
{
    Race race;
    ASSERT_EQ(race.corrector->calls().size(), 1u);
    EXPECT_EQ(race.corrector->calls()[0].input.text, QStringLiteral("Fix me."));
    ASSERT_TRUE(race.manual().waitStarted());

    race.corrector->answer(kOutput);
    EXPECT_EQ(runToCompletion(std::move(race.run)), kOutput);
    settle();
    EXPECT_EQ(race.manual().ending(), Ending::cancelled);
    EXPECT_FALSE(race.corrector->wasCancelled());
}

TEST(CorrectionWithinDeadline, CorrectionErrorReachesTheCallerUnchanged)
{
    Race race;
    const CorrectionError error(QStringLiteral("Invalid API key."), RetryKind::authentication);
    race.corrector->fail(std::make_exception_ptr(error));
    try {
        runToCompletion(std::move(race.run));
        FAIL() << "no error";
    } catch (const CorrectionError &caught) {
        EXPECT_EQ(caught, error);
    }
    settle();
    EXPECT_EQ(race.manual().ending(), Ending::cancelled);
}

TEST(CorrectionWithinDeadline, DeadlineFirstTimesOutCancelsTheCorrectionAndDropsItsLateValue)
{
    Race race(ControlledCorrector::OnCancel::ignore);
    race.manual().pass();
    EXPECT_THROW(runToCompletion(std::move(race.run)), CorrectionTimedOut);
    EXPECT_TRUE(race.corrector->wasCancelled());

    // The correction that ignored its cancellation ends much later; its value goes nowhere.
    EXPECT_TRUE(race.corrector->answer(kOutput));
    settle();
}

TEST(CorrectionWithinDeadline, OutcomesInTheSameTurnGiveExactlyOne)
{
    for (const bool answerFirst : {true, false}) {
        SCOPED_TRACE(answerFirst ? "answer, then deadline" : "deadline, then answer");
        Race race(ControlledCorrector::OnCancel::ignore);
        if (answerFirst) {
            race.corrector->answer(kOutput);
            race.manual().pass();
        } else {
            race.manual().pass();
            race.corrector->answer(kOutput);
        }
        try {
            EXPECT_EQ(runToCompletion(std::move(race.run)), kOutput);
        } catch (const CorrectionTimedOut &) {
            EXPECT_TRUE(race.corrector->wasCancelled());
        }
        settle();
    }
}

TEST(CorrectionWithinDeadline, CallerCancelReachesOnlyTheCorrection)
{
    // A correction that stops: the caller gets what it gives, not a time-out.
    {
        Race race;
        race.caller.cancel();
        EXPECT_TRUE(race.corrector->wasCancelled());
        EXPECT_THROW(runToCompletion(std::move(race.run)), OperationCancelled);
    }
    // A correction that does not stop: the deadline still runs and bounds the wait.
    {
        Race race(ControlledCorrector::OnCancel::ignore);
        race.caller.cancel();
        settle();
        EXPECT_TRUE(race.corrector->wasCancelled());
        EXPECT_EQ(race.manual().ending(), Ending::waiting);
        race.manual().pass();
        EXPECT_THROW(runToCompletion(std::move(race.run)), CorrectionTimedOut);
        race.corrector->answer(kOutput);
        settle();
    }
}

TEST(CorrectionWithinDeadline, CancelAfterTheResultChangesNothing)
{
    // In the same turn as the answer, and after the caller has it.
    Race sameTurn;
    sameTurn.corrector->answer(kOutput);
    sameTurn.caller.cancel();
    EXPECT_EQ(runToCompletion(std::move(sameTurn.run)), kOutput);

    Race after;
    after.corrector->answer(kOutput);
    EXPECT_EQ(runToCompletion(std::move(after.run)), kOutput);
    after.caller.cancel();
    settle();
    EXPECT_FALSE(after.corrector->wasCancelled());
    EXPECT_EQ(after.manual().ending(), Ending::cancelled);
}

TEST(CorrectionWithinDeadline, SleepingDeadlineBoundsACorrectionThatNeverAnswers)
{
    Race race(ControlledCorrector::OnCancel::ignore, std::make_shared<SleepingDeadline>(50ms));
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(runToCompletion(std::move(race.run)), CorrectionTimedOut);
    EXPECT_GE(clock.elapsed(), 30); // the sleep began in the constructor
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(race.corrector->wasCancelled());
    race.corrector->answer(kOutput);
    settle();
}

TEST(CorrectionWithinDeadline, SleepingDeadlineLetsAnEarlyAnswerThrough)
{
    Race race(ControlledCorrector::OnCancel::stop, std::make_shared<SleepingDeadline>(60ms));
    race.corrector->answer(kOutput);
    EXPECT_EQ(runToCompletion(std::move(race.run)), kOutput);
    QTest::qWait(100); // past the deadline: nothing is cancelled after the fact
    EXPECT_FALSE(race.corrector->wasCancelled());
}

TEST(SleepingDeadline, WaitsItsTimeOrEndsAtOnceWhenCancelled)
{
    EXPECT_EQ(SleepingDeadline().timeout(), 60s);

    SleepingDeadline deadline(40ms);
    QElapsedTimer clock;
    clock.start();
    runToCompletion(deadline.wait({}));
    EXPECT_GE(clock.elapsed(), 35);

    CancellationSource source;
    QCoro::Task<> waiting = deadline.wait(source.token());
    source.cancel();
    clock.restart();
    runToCompletion(std::move(waiting)); // returns, never throws
    EXPECT_LT(clock.elapsed(), 30);
}

} // namespace
