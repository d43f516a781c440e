/*
 * Checks when an indicator's state closes, by showing states on a model whose timers run on a
 * hand-driven scheduler, so no test waits for real time. A test shows a state, moves the clock to
 * just before and then onto the due moment, and reads the model's state and the number of
 * dismissals. Results and failures close on a timer, a working state stays, and holding puts the
 * closing off until after the release. A second scheduler whose cancellation does nothing covers
 * timers that fire too late. The last test covers the equality that the other checks rest on.
 */
#include "app/hotkey/indicator/IndicatorModel.h"

#include "tests/support/fakes/ManualScheduler.h"

#include <gtest/gtest.h>

using namespace ww;
using namespace std::chrono_literals;
using ww::test::ManualScheduler;

namespace {

const IndicatorState working = Indicator::Working{QStringLiteral("GPT-5.4 mini"), QStringLiteral("Grammar")};
const IndicatorState replaced = Indicator::Done{DoneKind::replaced, 1200, 3, true};
// At 23 characters its reading time would be 1 s + 23 × 70 ms = 2610 ms, below the least of 4 s,
// so the least applies.
const IndicatorState failed = Indicator::Failed{QStringLiteral("Select some text first."), std::nullopt};

// Googletest builds a new fixture for each test, so the clock, the model and the count start
// afresh. The scheduler is declared before the model because members are initialised in that order
// and the model's initialiser uses it.
class IndicatorModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.onDismiss = [this] { ++dismissals; };
    }

    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    IndicatorModel model{scheduler};
    int dismissals = 0;
};

TEST_F(IndicatorModelTest, AResultClosesItselfAfterTheDelayOfItsStyle)
{
    struct Case {
        IndicatorState state;
        IndicatorStyle style;
        // Counted from the show of the same case, not from the start of the test: the cases share
        // one scheduler whose clock runs on.
        std::chrono::milliseconds closesAt;
    };
    // A success has a fixed delay for its style, while a failure's grows with its message between
    // two bounds: 400 characters would give 1 s + 400 × 70 ms = 29 s, but the card closes at 12 s.
    const Case cases[] = {
        {replaced, IndicatorStyle::pill, 1500ms},
        {replaced, IndicatorStyle::card, 4000ms},
        {failed, IndicatorStyle::pill, 4000ms}, // a short message: the least
        {failed, IndicatorStyle::card, 4000ms},
        // Two sentences (77 characters) stay long enough to read: 1 s + 77 × 70 ms.
        {Indicator::Failed{QStringLiteral("The focus moved, so nothing was replaced. The correction is on the clipboard."),
                           std::nullopt},
         IndicatorStyle::pill, 6390ms},
        {Indicator::Failed{QString(400, QLatin1Char('x')), IndicatorAction::openSettings}, IndicatorStyle::card, 12000ms},
    };
    for (const Case &c : cases) {
        // The model is shared by the cases too. Each one leaves it closed, so only the count has
        // to be reset.
        dismissals = 0;
        model.show(c.state, c.style);
        // Stopping 1 ms short and then stepping onto the deadline pins the delay from both sides;
        // a timer that is early or late by a millisecond fails.
        scheduler->advanceBy(c.closesAt - 1ms);
        EXPECT_TRUE(model.state().has_value());
        scheduler->advanceBy(1ms);
        EXPECT_FALSE(model.state().has_value());
        EXPECT_EQ(dismissals, 1);
    }
}

TEST_F(IndicatorModelTest, AWorkingStateStaysUntilTheNextShowOrDismissal)
{
    model.show(replaced, IndicatorStyle::pill);
    model.show(working, IndicatorStyle::pill); // cancels the result's timer
    EXPECT_EQ(scheduler->pendingCount(), 0u);
    scheduler->advanceBy(60s);
    EXPECT_EQ(model.state(), working);
    EXPECT_EQ(dismissals, 0);
    model.dismiss();
    EXPECT_FALSE(model.state().has_value());
    EXPECT_EQ(dismissals, 1);
}

TEST_F(IndicatorModelTest, ANewerResultRestartsTheTimer)
{
    model.show(failed, IndicatorStyle::card);
    scheduler->advanceTo(3s);
    model.show(failed, IndicatorStyle::card);
    // The first timer would have been due at 4 s. The second show at 3 s moves the end to 3 s + 4
    // s = 7 s, and the single dismissal shows that the first timer did not fire as well.
    scheduler->advanceTo(6999ms);
    EXPECT_TRUE(model.state().has_value());
    scheduler->advanceTo(7s);
    EXPECT_FALSE(model.state().has_value());
    EXPECT_EQ(dismissals, 1);
}

// A timer whose cancellation came too late finds a newer generation and does nothing.
class LateScheduler final : public IndicatorScheduler {
public:
    std::unique_ptr<ScheduledWork> schedule(std::chrono::milliseconds, std::function<void()> work) override
    {
        // Keeps the work so that a test can run it whenever it likes; the delay is ignored, and
        // the handle returned below cancels nothing.
        works.push_back(std::move(work));
        struct Ignored final : ScheduledWork {
            void cancel() override {}
        };
        return std::make_unique<Ignored>();
    }
    std::vector<std::function<void()>> works;
};

TEST(IndicatorModel, AStaleTimerDoesNotCloseANewerState)
{
    auto scheduler = std::make_shared<LateScheduler>();
    IndicatorModel model(scheduler);
    model.show(replaced, IndicatorStyle::pill);
    model.show(working, IndicatorStyle::pill);
    // Runs the timer of the first show although the second has replaced its state, as if the
    // cancellation had lost the race.
    scheduler->works.front()();
    EXPECT_EQ(model.state(), working);
}

TEST_F(IndicatorModelTest, DismissingAClosedIndicatorCallsNothing)
{
    model.dismiss();
    EXPECT_EQ(dismissals, 0);
    model.show(replaced, IndicatorStyle::card);
    model.dismiss();
    model.dismiss();
    EXPECT_EQ(dismissals, 1);
    // A dismissal by hand also takes the running timer away, so it cannot count a second time
    // later.
    EXPECT_EQ(scheduler->pendingCount(), 0u);
}

TEST_F(IndicatorModelTest, ATimerOutlivingItsModelDoesNothing)
{
    int otherDismissals = 0;
    auto other = std::make_unique<IndicatorModel>(scheduler);
    other->onDismiss = [&otherDismissals] { ++otherDismissals; };
    other->show(replaced, IndicatorStyle::pill);
    // The scheduler is shared with the fixture and lives on, so moving it past the pill's 1.5 s
    // must not reach the destroyed model or its callback.
    other.reset();
    scheduler->advanceBy(5s);
    EXPECT_EQ(scheduler->pendingCount(), 0u) << "the timer came due";
    EXPECT_EQ(otherDismissals, 0) << "and reached no model that is gone";
}

// The pointer on the card keeps it, and what replaces it there (an undo's result), for as long as
// it stays; after it left the card goes a few seconds later, not at once.
TEST_F(IndicatorModelTest, AHeldResultStaysUntilAFewSecondsAfterItIsReleased)
{
    const IndicatorState restored = Indicator::Done{DoneKind::restored, 0, 0, false};
    model.show(replaced, IndicatorStyle::card);
    // Leaves 100 ms of the card's 4 s, so without the hold the next step would close it.
    scheduler->advanceBy(3900ms);
    model.hold();
    scheduler->advanceBy(60s);
    EXPECT_EQ(model.state(), replaced);
    model.show(restored, IndicatorStyle::card);
    scheduler->advanceBy(60s);
    EXPECT_EQ(model.state(), restored) << "a result shown while held is held too";

    model.release();
    // The wait runs from the release; the minutes already spent on screen do not count.
    scheduler->advanceBy(IndicatorModel::lingerAfterHold - 1ms);
    EXPECT_EQ(model.state(), restored);
    scheduler->advanceBy(1ms);
    EXPECT_FALSE(model.state().has_value());
    EXPECT_EQ(dismissals, 1);

    // Held and released while nothing shows, or a working state shows: nothing closes on its own.
    model.hold();
    model.release();
    model.show(working, IndicatorStyle::card);
    model.hold();
    model.release();
    scheduler->advanceBy(60s);
    EXPECT_EQ(model.state(), working);
    model.dismiss();
    // The earlier holds leave nothing behind: a new result closes after the pill's usual 1500 ms.
    model.show(replaced, IndicatorStyle::pill);
    scheduler->advanceBy(1500ms);
    EXPECT_FALSE(model.state().has_value()) << "a dismissal ends the hold";
}

TEST(IndicatorState, EqualityComparesCaseAndEveryPayloadValue)
{
    EXPECT_NE(IndicatorState(Indicator::Done{DoneKind::replaced, 900, 2, true}),
              IndicatorState(Indicator::Done{DoneKind::replaced, 900, 2, false}));
    EXPECT_EQ(IndicatorState(Indicator::Failed{QStringLiteral("x"), std::nullopt}),
              IndicatorState(Indicator::Failed{QStringLiteral("x"), std::nullopt}));
    EXPECT_NE(IndicatorState(Indicator::Failed{QStringLiteral("x"), std::nullopt}),
              IndicatorState(Indicator::Failed{QStringLiteral("x"), IndicatorAction::openSettings}));
    // The same two texts in swapped places must differ, so the fields are compared one by one and
    // by position.
    EXPECT_NE(IndicatorState(Indicator::Working{QStringLiteral("a"), QStringLiteral("b")}),
              IndicatorState(Indicator::Working{QStringLiteral("b"), QStringLiteral("a")}));
}

} // namespace
