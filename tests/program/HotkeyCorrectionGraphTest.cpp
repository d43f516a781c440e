// The hotkey correction graph over doubles of every service: the shortcut reaches the coordinator,
// the indicator's four buttons reach the coordinator and the shell, the registration monitor
// waits for its start and reports a lost shortcut once, and a new language reaches both texts.
#include "app/program/HotkeyCorrectionGraph.h"
#include "tests/hotkey/coordinator/CoordinatorWorld.h"
#include "tests/support/fakes/FakeGlobalShortcuts.h"
#include "app/hotkey/indicator/TaskScheduler.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

// Builds the graph on the coordinator world's doubles and records what reaches the shell through
// the hooks. The graph is declared last so that it is destroyed first, while the services and the
// recording lists still exist. The hooks capture this object's address, so it has to stay where it
// was constructed.
struct GraphWorld {
    CoordinatorWorld world;
    std::shared_ptr<FakeGlobalShortcuts> shortcuts = std::make_shared<FakeGlobalShortcuts>();
    // Filled together, one entry each per opening of the editor, so the same index in both lists
    // belongs to the same opening.
    std::vector<std::optional<CorrectionReview>> reviewsShown;
    std::vector<std::optional<CorrectionRun>> runsShown;
    std::vector<IndicatorAction> actions;
    SystemEvents events;
    // The shell's current language; empty stands for a shell that is gone.
    std::optional<Localizer> shellLanguage = Localizer(QStringLiteral("en"), {});
    std::unique_ptr<HotkeyCorrectionGraph> graph;

    GraphWorld()
    {
        // The graph's panel stands in for the world's recording indicator.
        auto panel = std::make_shared<IndicatorPanel>(englishStrings(), nullptr, std::make_shared<TaskScheduler>());
        CorrectionGraphHooks hooks;
        hooks.showEditorWindow = [this](const std::optional<CorrectionReview> &review, const std::optional<CorrectionRun> &run) {
            reviewsShown.push_back(review);
            runsShown.push_back(run);
        };
        hooks.performIndicatorAction = [this](IndicatorAction action) { actions.push_back(action); };
        // Read at each question, so a test can change or clear the language after the graph was
        // built.
        hooks.localizer = [this] { return shellLanguage; };
        // The graph gets the dependencies of the world's coordinator, not that coordinator itself;
        // tests ask the graph's own through the accessor below.
        graph = std::make_unique<HotkeyCorrectionGraph>(std::move(panel), world.coordinator->deps(), *shortcuts, events,
                                                        std::move(hooks));
    }

    // Both accessors go through the graph and must not be called once a test has reset it.
    IndicatorPanel &panel() const { return graph->indicator(); }
    HotkeyCoordinator &coordinator() const { return graph->coordinator(); }

    // One press of the shortcut, corrected and written back in place.
    void correctOnce()
    {
        // Both answers are queued before the press, because the correction takes one from the
        // corrector and one from the paste double as it runs.
        world.correctors->thenAnswer(QStringLiteral("The cat sat."));
        world.paste->answers.push_back(ReplaceOutcome::applied);
        shortcuts->press(correctSelectionShortcut().name);
        // Not running is no proof of an end, as the coordinator is not running right after the
        // press either; the wait therefore also asks for a finished state on the panel. The state
        // is tested for presence before it is read.
        CoordinatorWorld::waitFor([&] { return !coordinator().isRunning() && panel().state() &&
                                               std::holds_alternative<Indicator::Done>(*panel().state()); });
    }
};

TEST(HotkeyCorrectionGraph, TheShortcutStartsACorrectionThatTheIndicatorPanelShows)
{
    GraphWorld g;
    EXPECT_TRUE(g.shortcuts->isRegistered(correctSelectionShortcut())) << "listening registers the shortcut";
    g.world.settings->storedIndicatorStyle = IndicatorStyle::card;
    g.correctOnce();

    EXPECT_EQ(g.world.selection->reads.size(), 1u);
    // The corrector answered without surrounding space; the two leading spaces and the line break
    // come from the selected text and are kept in what is written back.
    EXPECT_EQ(g.world.paste->calls.at(0).newText, "  The cat sat.\n");
    const auto done = std::get<Indicator::Done>(*g.panel().state());
    EXPECT_EQ(done.kind, DoneKind::replaced);
    EXPECT_TRUE(done.canUndo);
    EXPECT_TRUE(g.panel().window()->isVisible());
    EXPECT_TRUE(g.world.indicator->shown.empty()) << "the graph's panel stands in for the given indicator";
}

// A press's correction starts on the event loop's next turn: until then the graph is busy already,
// so that a request in between is turned away rather than told it will run.
TEST(HotkeyCorrectionGraph, APressIsBusyFromItsKeyDownOn)
{
    GraphWorld g;
    EXPECT_FALSE(g.graph->isBusy());
    g.world.correctors->thenAnswer(QStringLiteral("The cat sat."));
    g.world.paste->answers.push_back(ReplaceOutcome::applied);
    // The double delivers the press at once, but no event has been processed yet when the next two
    // checks run.
    g.shortcuts->press(correctSelectionShortcut().name);
    EXPECT_FALSE(g.coordinator().isRunning()) << "the correction has not started yet";
    EXPECT_TRUE(g.graph->isBusy());
    CoordinatorWorld::waitFor([&] { return !g.coordinator().isRunning() && g.panel().state() &&
                                           std::holds_alternative<Indicator::Done>(*g.panel().state()); });
    EXPECT_FALSE(g.graph->isBusy()) << "once it has ended";

    // A press whose task starts after the graph is gone.
    g.shortcuts->press(correctSelectionShortcut().name);
    // The press above has queued a task that outlives the graph. Processing events gives that task
    // its turn, and it must not touch the destroyed graph; there is nothing to compare, so the
    // test passes by getting through.
    g.graph.reset();
    QCoreApplication::processEvents();
}

TEST(HotkeyCorrectionGraph, TheIndicatorsButtonsReachTheCoordinatorAndTheShell)
{
    GraphWorld g;
    // The request reaches the shell even though there is nothing to review.
    g.panel().onReview();
    ASSERT_EQ(g.reviewsShown.size(), 1u);
    EXPECT_FALSE(g.reviewsShown[0]) << "no correction yet: the editor opens without a review";

    g.world.settings->storedIndicatorStyle = IndicatorStyle::card;
    g.correctOnce();
    g.panel().onReview();
    ASSERT_EQ(g.reviewsShown.size(), 2u);
    ASSERT_TRUE(g.reviewsShown[1]);
    // Compared with the coordinator's own last review and run, so the editor opens with the facts
    // of the correction just made.
    EXPECT_EQ(g.reviewsShown[1]->corrected, g.coordinator().lastReview()->corrected);
    ASSERT_TRUE(g.runsShown[1]) << "with the facts of its run";
    EXPECT_EQ(g.runsShown[1], g.coordinator().lastRun());

    g.panel().onAction(IndicatorAction::openSystemSettings);
    g.panel().onAction(IndicatorAction::openSettings);
    EXPECT_EQ(g.actions, (std::vector{IndicatorAction::openSystemSettings, IndicatorAction::openSettings}));

    // Undo while the indicator shows the replacement puts the original back.
    g.world.field->text = QStringLiteral("Note:  The cat sat.\n");
    // The first outcome was used up by the correction, so the undo needs one of its own.
    g.world.paste->answers.push_back(ReplaceOutcome::applied);
    ASSERT_TRUE(g.world.undo->context());
    g.panel().onUndo();
    // The first call was the correction's write; the second is the undo's.
    CoordinatorWorld::waitFor([&] { return g.world.paste->calls.size() == 2; });
    // The original comes back whole, with its misspelling and its surrounding space.
    EXPECT_EQ(g.world.paste->calls[1].newText, "  Teh cat sat.\n");
    // A second wait, because seeing the write does not yet mean that the panel shows the restored
    // state.
    CoordinatorWorld::waitFor([&] {
        return std::get_if<Indicator::Done>(&*g.panel().state()) &&
               std::get<Indicator::Done>(*g.panel().state()).kind == DoneKind::restored;
    });
}

TEST(HotkeyCorrectionGraph, ClosingTheIndicatorEndsTheChanceToUndo)
{
    GraphWorld g;
    g.world.settings->storedIndicatorStyle = IndicatorStyle::card;
    g.correctOnce();
    // Checked first, so that the missing context below is known to come from the dismissal.
    ASSERT_TRUE(g.world.undo->context());
    g.panel().dismiss();
    EXPECT_FALSE(g.world.undo->context());
    g.panel().onUndo();
    // Gives an undo that was wrongly queued the chance to run; without it the count could still be
    // one merely because nothing had happened yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(g.world.paste->calls.size(), 1u) << "nothing left to undo";
}

// The card's Undo by keyboard: its key is held only while the card offers Undo, undoes as the
// button does, and is said on the card; otherwise it is let go for the other programs.
TEST(HotkeyCorrectionGraph, TheUndoKeyIsHeldOnlyWhileTheCardOffersUndo)
{
    const QString undoName = undoCorrectionShortcut().name;
    // Joins the text of every label in the window, so the hint is found whichever label carries
    // it.
    const auto cardTexts = [](const GraphWorld &g) {
        QStringList texts;
        for (const QLabel *label : g.panel().window()->findChildren<QLabel *>())
            texts << label->text();
        return texts.join(QLatin1Char('\n'));
    };
    // Built from the same strings and the double's display text, so the test follows a change in
    // the wording or in the default keys.
    const QString hint = englishStrings().undoKey(FakeGlobalShortcuts().displayText(*undoCorrectionShortcut().defaultShortcut));

    GraphWorld g;
    EXPECT_FALSE(g.shortcuts->isRegistered(undoCorrectionShortcut())) << "nothing to undo yet";
    g.world.settings->storedIndicatorStyle = IndicatorStyle::card;
    g.correctOnce();
    EXPECT_TRUE(g.shortcuts->isRegistered(undoCorrectionShortcut()));
    EXPECT_TRUE(cardTexts(g).contains(hint)) << cardTexts(g).toStdString();

    // Puts the corrected sentence into the field by hand, after the "Note:" that precedes it, so
    // that the undo meets the text it is to replace.
    g.world.field->text = QStringLiteral("Note:  The cat sat.\n");
    g.world.paste->answers.push_back(ReplaceOutcome::applied);
    g.shortcuts->press(undoName);
    // The key's press is handled asynchronously; the restored state marks the end of the undo.
    CoordinatorWorld::waitFor([&] {
        return g.panel().state() && std::get_if<Indicator::Done>(&*g.panel().state()) &&
               std::get<Indicator::Done>(*g.panel().state()).kind == DoneKind::restored;
    });
    EXPECT_EQ(g.world.paste->calls.at(1).newText, "  Teh cat sat.\n") << "the key undoes as the button does";
    EXPECT_FALSE(g.shortcuts->isRegistered(undoCorrectionShortcut())) << "the restored card offers no Undo";
    // The count of two below covers the correction and the one undo; a third write would mean that
    // the released key still worked.
    g.shortcuts->press(undoName);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.world.paste->calls.size(), 2u) << "a released key does nothing";

}

// Holding the key takes it from every other program, so it has to be given back as soon as the
// card is gone.
TEST(HotkeyCorrectionGraph, TheUndoKeyIsLetGoWhenTheCardClosesAndNeverHeldForThePill)
{
    {
        GraphWorld g;
        g.world.settings->storedIndicatorStyle = IndicatorStyle::card;
        g.correctOnce();
        // Without this check a key that was never held would pass the one after the dismissal.
        ASSERT_TRUE(g.shortcuts->isRegistered(undoCorrectionShortcut()));
        g.panel().dismiss();
        EXPECT_FALSE(g.shortcuts->isRegistered(undoCorrectionShortcut()));
    }
    // A world of its own, so that nothing from the card above carries over to the pill.
    GraphWorld g;
    g.world.settings->storedIndicatorStyle = IndicatorStyle::pill;
    g.correctOnce();
    EXPECT_FALSE(g.shortcuts->isRegistered(undoCorrectionShortcut()));
}

// The hint and the held key go together: when the key cannot be registered the card must not name
// it, yet undoing by button stays possible.
TEST(HotkeyCorrectionGraph, AnUndoKeyThatCannotBeHeldIsNotSaidOnTheCard)
{
    struct Case {
        const char *name;
        bool keysTaken;           // another program holds the combination
        bool sameAsMainShortcut;  // the user gave the correction's shortcut these keys
    };
    for (const Case c : {Case{"taken by another program", true, false}, Case{"the correction's own keys", false, true}}) {
        SCOPED_TRACE(c.name);
        GraphWorld g;
        // Given before the correction, so the combination already belongs to the main shortcut
        // when the card would ask for it.
        if (c.sameAsMainShortcut)
            g.shortcuts->setShortcut(correctSelectionShortcut(), undoCorrectionShortcut().defaultShortcut);
        g.world.settings->storedIndicatorStyle = IndicatorStyle::card;
        // Set after the graph was built, when the main shortcut was already registered; its press
        // still starts the correction, and the refusal meets only the undo key.
        g.shortcuts->refuseRegistration = c.keysTaken;
        g.correctOnce();
        EXPECT_TRUE(std::get<Indicator::Done>(*g.panel().state()).canUndo) << "the button still undoes";
        EXPECT_FALSE(g.shortcuts->isRegistered(undoCorrectionShortcut()));
        for (const QLabel *label : g.panel().window()->findChildren<QLabel *>())
            EXPECT_FALSE(label->text().contains(QStringLiteral("key 52"))) << label->text().toStdString();
    }
}

TEST(HotkeyCorrectionGraph, ANewLanguageReachesThePanelAndTheCoordinator)
{
    GraphWorld g;
    const Localizer german(QStringLiteral("de"), {});
    g.graph->applyLanguage(german);
    EXPECT_EQ(g.coordinator().deps().strings.alreadyWorking, IndicatorStrings(german).alreadyWorking);
    // Guards the check above, which would prove nothing if both languages had the same text.
    EXPECT_NE(IndicatorStrings(german).alreadyWorking, englishStrings().alreadyWorking);

    // The coordinator's next message is German; the panel words its own texts in German.
    g.world.trusted = false;
    // Without the accessibility permission the correction fails, and its message is worded by the
    // coordinator.
    g.shortcuts->press(correctSelectionShortcut().name);
    // The panel starts out empty, so a present state shows that the failure has arrived; reading
    // it as another kind of state throws and fails the test.
    CoordinatorWorld::waitFor([&] { return !g.coordinator().isRunning() && g.panel().state(); });
    const auto failed = std::get<Indicator::Failed>(*g.panel().state());
    EXPECT_EQ(failed.message, IndicatorStrings(german).accessibilityRequired);
    EXPECT_NE(failed.message, englishStrings().accessibilityRequired);
}

// The monitor checks nothing before its start (the shell starts it after the Services provider),
// then reports a shortcut another program holds once, in the shell's language of that moment.
TEST(HotkeyCorrectionGraph, ALostShortcutIsReportedOnceAfterTheMonitorStarts)
{
    GraphWorld g;
    // Building the graph registered the shortcut. Clearing that and refusing new registrations
    // puts the program in the position of having lost its keys to another one.
    g.shortcuts->registered.clear();
    g.shortcuts->refuseRegistration = true;
    g.world.settings->storedIndicatorStyle = IndicatorStyle::card;
    // Runs the event loop for 1.3 seconds, so that a check that began without the start would have
    // time to show itself.
    QTest::qWait(1300);
    EXPECT_FALSE(g.panel().state()) << "not started: no launch check";

    // Changed after the graph was built: a French message can come only from asking for the
    // language when the report is made.
    g.shellLanguage = Localizer(QStringLiteral("fr"), {});
    g.graph->startRegistrationMonitor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.panel().state().has_value(); }, 3000));
    EXPECT_EQ(*g.panel().state(),
              IndicatorState(Indicator::Failed{IndicatorStrings(Localizer(QStringLiteral("fr"), {})).shortcutUnavailable,
                                               IndicatorAction::openSettings}));
    // The first report has to leave the panel, or it could not be told from a second one. The
    // shortcut is still lost when the next check runs, under a different trigger, and the panel
    // stays empty.
    g.panel().dismiss();
    g.graph->registrationMonitor().verify(HotkeyCheckTrigger::menuClosed);
    EXPECT_FALSE(g.panel().state()) << "reported once per launch";
}

TEST(HotkeyCorrectionGraph, AShortcutFailureAfterTheShellIsGoneShowsNothing)
{
    GraphWorld g;
    g.shortcuts->registered.clear();
    g.shortcuts->refuseRegistration = true;
    // With no language left there is nothing to word the report in, so the failed check must end
    // without a message.
    g.shellLanguage.reset();
    // Called directly, so the check runs at once and needs neither the monitor's start nor a wait.
    g.graph->registrationMonitor().verify(HotkeyCheckTrigger::launch);
    EXPECT_FALSE(g.panel().state());
}

} // namespace
} // namespace ww::test
