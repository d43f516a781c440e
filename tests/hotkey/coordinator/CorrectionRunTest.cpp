#include "tests/hotkey/coordinator/CoordinatorWorld.h"

#include "core/review/LanguageDetector.h"

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// The usage entry of a correction of the world's selection with the default model, as far as every
// entry shares it.
UsageEntry entryStartedAt(double timestamp, WritingStyle style)
{
    UsageEntry entry;
    entry.timestamp = timestamp;
    entry.provider = Provider::openai;
    entry.model = Models::defaultModelId.toString();
    entry.durationMs = 1235;
    entry.style = style;
    entry.language = LanguageDetector::detect(QStringLiteral("  Teh cat sat.\n"));
    return entry;
}

TEST(HotkeyCoordinator, GivesTheCorrectionTheSelectionsOuterWhitespace)
{
    const struct {
        const char *corrected;
        const char *original;
        const char *expected;
    } cases[] = {
        {"The cat sat.", "  Teh cat sat.\n", "  The cat sat.\n"},
        {"\nThe cat sat.\n", "Teh cat sat.", "The cat sat."},
        {" a ", "\t\u00a0b\u2028", "\t\u00a0a\u2028"},
        {"x", "   ", "   x"}, // all blanks go to the leading part
        {"", "\r\n", "\r\n"},
        {"a\n b", "c\u0085", "a\n b\u0085"}, // inner whitespace stays
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.original);
        EXPECT_EQ(HotkeyCoordinator::applyingOriginalWhitespace(QString::fromUtf8(c.corrected), QString::fromUtf8(c.original)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(HotkeyCoordinator, CorrectsTheUntrimmedSelectionWritesItBackAndRecordsTheSuccess)
{
    CoordinatorWorld w;
    w.settings->storedStyle = WritingStyle::concise;
    w.settings->storedRules = QStringLiteral("  Keep British spelling. \n");
    w.settings->storedIndicatorStyle = IndicatorStyle::card;
    w.correctors->thenAnswer(QStringLiteral("\nThe cat sat.  "), 40, 9);
    w.paste->answers.push_back(ReplaceOutcome::applied);
    const double start = w.clock;

    runToCompletion(w.coordinator->handleHotkey());

    ASSERT_EQ(w.correctors->calls().size(), 1u);
    const FakeCorrectors::Call &call = w.correctors->calls()[0];
    EXPECT_EQ(call.provider, Provider::openai);
    EXPECT_EQ(call.apiKey, "sk-test");
    EXPECT_EQ(call.model.id, Models::defaultModelId);
    EXPECT_EQ(call.input, (CorrectionInput{"  Teh cat sat.\n", WritingStyle::concise, "Keep British spelling.", std::nullopt}));

    ASSERT_EQ(w.paste->calls.size(), 1u);
    const ScriptedReplacer::Call &paste = w.paste->calls[0];
    EXPECT_EQ(paste.app, editorApp);
    EXPECT_EQ(paste.original, "  Teh cat sat.\n");
    EXPECT_EQ(paste.source, SelectionSource::accessibility);
    EXPECT_EQ(paste.focus, editorFocus);
    EXPECT_EQ(paste.newText, "  The cat sat.\n");

    // The field reported the selection at 5, so the undo knows where the correction now stands.
    ASSERT_TRUE(w.undo->context());
    EXPECT_EQ(w.undo->context()->range, (TextRange{5, 15}));
    EXPECT_EQ(w.undo->context()->original, "  Teh cat sat.\n");
    EXPECT_EQ(w.undo->context()->corrected, "  The cat sat.\n");
    EXPECT_EQ(w.undo->context()->app, editorApp);

    ASSERT_TRUE(w.coordinator->lastReview());
    EXPECT_EQ(w.coordinator->lastReview()->corrected, "  The cat sat.\n");

    UsageEntry expected = entryStartedAt(start, WritingStyle::concise);
    expected.inputTokens = 40;
    expected.outputTokens = 9;
    expected.success = true;
    expected.detectedEdits = 1;
    expected.acceptedEdits = 1;
    ASSERT_EQ(w.usage->entries.size(), 1u);
    EXPECT_EQ(w.usage->entries[0], expected);

    // The card's Review shows what the run used.
    EXPECT_EQ(w.coordinator->lastReview()->language, *expected.language);
    EXPECT_EQ(w.coordinator->lastRun(), (CorrectionRun{Models::defaultModelId.toString(), expected.durationMs, 40, 9}));
}

TEST(HotkeyCoordinator, OffersNoUndoWhenTheFieldsRangeDoesNotCoverTheSelection)
{
    const std::function<void(CoordinatorWorld &)> unusable[] = {
        [](CoordinatorWorld &w) { w.field->selection = TextRange{5, 14}; },
        [](CoordinatorWorld &w) { w.field->selectionUnreadable = true; },
        [](CoordinatorWorld &w) { w.field.reset(); },
    };
    for (const auto &spoil : unusable) {
        CoordinatorWorld w;
        w.settings->storedIndicatorStyle = IndicatorStyle::card;
        w.undo->remember(CorrectionUndo::Context{editorApp, "old", "older", {0, 5}}); // left by an earlier run
        w.correctors->thenAnswer(QStringLiteral("The cat sat."));
        w.paste->answers.push_back(ReplaceOutcome::applied);
        spoil(w);
        runToCompletion(w.coordinator->handleHotkey());
        EXPECT_FALSE(w.undo->context());
        EXPECT_EQ(w.states().back(), doneState(DoneKind::replaced, 1235, 1, false));
    }
}

// A selection holding a link reads as its words but stands in the field with the link as one unit:
// the undo is offered where the field shows the correction after the write, and only there.
TEST(HotkeyCoordinator, OffersUndoOverALinkWhereTheFieldShowsTheCorrection)
{
    const struct {
        const char *name;
        QString linkWords; // after the write
        bool canUndo;
    } cases[] = {
        {"the correction shown, its link included", QStringLiteral("The"), true},
        {"the link still reads as before", QStringLiteral("Teh"), false},
    };
    for (const auto &c : cases) {
        CoordinatorWorld w;
        w.settings->storedIndicatorStyle = IndicatorStyle::card;
        // "Note:  <link>Teh</link> cat sat.\n", all but "Note:" selected, as the write leaves it.
        w.field->text = QStringLiteral("Note:  \uFFFC cat sat.\n");
        w.field->selection = TextRange{5, 13};
        w.field->objects.push_back({7, std::make_shared<FakeTextField>(c.linkWords, TextRange{})});
        w.selection->result = SelectionReadResult::selection(QStringLiteral("  Teh cat sat.\n"),
                                                             SelectionSource::clipboardFallback, editorFocus);
        w.correctors->thenAnswer(QStringLiteral("The cat sat."));
        w.paste->answers.push_back(ReplaceOutcome::applied);

        runToCompletion(w.coordinator->handleHotkey());

        EXPECT_EQ(w.states().back(), doneState(DoneKind::replaced, 1235, 1, c.canUndo)) << c.name;
        ASSERT_EQ(w.undo->context().has_value(), c.canUndo) << c.name;
        if (c.canUndo) {
            EXPECT_EQ(w.undo->context()->range, (TextRange{5, 13})) << c.name;
            EXPECT_EQ(w.undo->context()->corrected, "  The cat sat.\n") << c.name;
        }
    }
}

TEST(HotkeyCoordinator, RecordsATimedOutCorrectionAsAFailureWithoutTokensOrEdits)
{
    CoordinatorWorld w;
    FakeCorrectors::Gate never;
    w.correctors->then(never);
    const double start = w.clock;
    QCoro::Task<> task = w.coordinator->handleHotkey();
    CoordinatorWorld::waitFor([&] { return !w.correctors->calls().empty(); });
    w.deadline->pass();
    runToCompletion(std::move(task));

    UsageEntry expected = entryStartedAt(start, WritingStyle::grammar);
    expected.inputTokens = 0;
    expected.outputTokens = 0;
    expected.success = false;
    expected.error = QStringLiteral("The correction took too long and was stopped.");
    ASSERT_EQ(w.usage->entries.size(), 1u);
    EXPECT_EQ(w.usage->entries[0], expected);
    EXPECT_FALSE(w.coordinator->lastReview());
}

TEST(HotkeyCoordinator, ServicesRequestTakesItsTextAndStyleAndWritesIntoTheResolvedApp)
{
    CoordinatorWorld w;
    const TargetApp browser{QStringLiteral("org.example.Browser"), 410};
    w.sourceApp->app = browser;
    w.selection->app.reset(); // the frontmost app plays no part
    w.correctors->thenAnswer(QStringLiteral("Dear Sir,"));
    w.paste->answers.push_back(ReplaceOutcome::applied);

    runToCompletion(w.coordinator->handleService(QStringLiteral("dear sir,\n"), WritingStyle::formal));

    EXPECT_TRUE(w.selection->reads.empty());
    EXPECT_EQ(w.sourceApp->resolutions, 1);
    ASSERT_EQ(w.paste->calls.size(), 1u);
    EXPECT_EQ(w.paste->calls[0].app, browser);
    EXPECT_EQ(w.paste->calls[0].source, SelectionSource::clipboardFallback);
    EXPECT_FALSE(w.paste->calls[0].focus);
    EXPECT_EQ(w.paste->calls[0].newText, "Dear Sir,\n");
    EXPECT_EQ(w.correctors->calls()[0].input.style, WritingStyle::formal);
    EXPECT_EQ(w.usage->entries.at(0).style, WritingStyle::formal);

    CoordinatorWorld gone;
    gone.sourceApp->app.reset();
    runToCompletion(gone.coordinator->handleService(QStringLiteral("text"), WritingStyle::formal));
    EXPECT_EQ(gone.states(), std::vector<IndicatorState>{failedState(englishStrings().activeAppUnavailable)});
}

TEST(HotkeyCoordinator, UsesTheDefaultModelForAnIdTheCatalogDoesNotKnow)
{
    CoordinatorWorld w;
    w.settings->storedModel = QStringLiteral("gpt-2");
    w.correctors->thenAnswer(QStringLiteral("The cat sat."));
    w.paste->answers.push_back(ReplaceOutcome::applied);
    runToCompletion(w.coordinator->handleHotkey());
    EXPECT_EQ(w.states().front(), workingState());
    EXPECT_EQ(w.correctors->calls().at(0).model.id, Models::defaultModelId);
    EXPECT_EQ(w.usage->entries.at(0).model, Models::defaultModelId);
}

TEST(HotkeyCoordinator, RunsTheOnDeviceModelWithoutAKeyOnlyWhenSwitchedOnAndAvailable)
{
    CoordinatorWorld w;
    w.settings->storedModel = Models::onDeviceModel().id;
    w.settings->storedOnDevice = true;
    w.onDevice->current = OnDeviceStatus::available();
    w.keys->keys.clear();
    w.correctors->thenAnswer(QStringLiteral("The cat sat."));
    w.paste->answers.push_back(ReplaceOutcome::applied);
    runToCompletion(w.coordinator->handleHotkey());
    ASSERT_EQ(w.correctors->calls().size(), 1u);
    EXPECT_EQ(w.correctors->calls()[0].provider, Provider::apple);
    EXPECT_EQ(w.correctors->calls()[0].apiKey, "");
    EXPECT_TRUE(w.keys->lookups.empty());

    CoordinatorWorld off;
    off.settings->storedModel = Models::onDeviceModel().id;
    off.keys->keys.clear(); // no other model to correct with
    off.onDevice->current = OnDeviceStatus::available(); // available, but the user has not switched it on
    runToCompletion(off.coordinator->handleHotkey());
    EXPECT_TRUE(off.correctors->calls().empty());
    EXPECT_EQ(off.states().back(), failedState(englishStrings().onDeviceUnavailable(std::nullopt, QString()), IndicatorAction::openSettings));
}

// A user whose keys are all another provider's: the first shortcut correction runs with that
// provider's default model, which is stored, so every window shows it too. A locked keyring or no
// key at all changes nothing.
TEST(HotkeyCoordinator, TheStoredModelFollowsTheKeysWhenItsProviderHasNone)
{
    const struct {
        const char *name;
        QString stored;
        std::map<Provider, QString> keys;
        QString corrected; // the model called; empty: none
        QString storedAfter;
    } cases[] = {
        {"Anthropic's key only", u"gpt-5.4-mini"_qs, {{Provider::anthropic, u"sk-ant"_qs}}, u"claude-haiku-5-5"_qs,
         u"claude-haiku-5-5"_qs},
        {"Mistral's key, a model id nobody knows", u"gpt-3"_qs, {{Provider::mistral, u"mk"_qs}},
         u"ministral-3b-2512"_qs, u"ministral-3b-2512"_qs},
        {"the on-device model switched off", Models::onDeviceModel().id, {{Provider::openrouter, u"or"_qs}},
         u"openrouter/free"_qs, u"openrouter/free"_qs},
        {"the model's own key", u"claude-sonnet-5-5"_qs, {{Provider::anthropic, u"sk-ant"_qs}, {Provider::openai, u"sk"_qs}},
         u"claude-sonnet-5-5"_qs, u"claude-sonnet-5-5"_qs},
        {"no key at all", u"gpt-5.4-mini"_qs, {}, {}, u"gpt-5.4-mini"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CoordinatorWorld w;
        w.settings->storedModel = c.stored;
        w.keys->keys = c.keys;
        w.correctors->thenAnswer(QStringLiteral("The cat sat."));
        w.paste->answers.push_back(ReplaceOutcome::applied);
        runToCompletion(w.coordinator->handleHotkey());
        if (c.corrected.isEmpty()) {
            EXPECT_TRUE(w.correctors->calls().empty());
        } else {
            ASSERT_EQ(w.correctors->calls().size(), 1u);
            EXPECT_EQ(w.correctors->calls()[0].model.id, c.corrected);
            EXPECT_EQ(w.correctors->calls()[0].apiKey, c.keys.at(w.correctors->calls()[0].provider));
            ASSERT_EQ(w.usage->entries.size(), 1u);
            EXPECT_EQ(w.usage->entries[0].model, c.corrected);
        }
        EXPECT_EQ(w.settings->storedModel, c.storedAfter);
    }

    CoordinatorWorld locked;
    locked.settings->storedModel = u"gpt-5.4-mini"_qs;
    locked.keys->unreadable = true;
    runToCompletion(locked.coordinator->handleHotkey());
    EXPECT_EQ(locked.settings->storedModel, u"gpt-5.4-mini"_qs) << "a keyring that cannot be read says nothing of the keys";
    EXPECT_EQ(locked.states().back(), failedState(englishStrings().keychainUnreadable, IndicatorAction::openSettings));
}

// What a cancelled request still does: its log line, and no state or sound it would have shown.
TEST(HotkeyCoordinator, ACancelledRequestEndsQuietlyBeforeTheCorrection)
{
    const struct {
        const char *name;
        SelectionReadResult result;
        QStringList lines;
    } cases[] = {
        {"selection", SelectionReadResult::selection("Teh", SelectionSource::accessibility, {}),
         {"hotkey received", "selection read source=accessibility length=3"}},
        {"empty", SelectionReadResult::empty(), {"hotkey received", "selection empty"}},
        {"unreadable", SelectionReadResult::unreadable(UnreadableReason::cancelled), {"hotkey received", "selection could not be read"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CoordinatorWorld w;
        w.selection->result = c.result;
        w.selection->onRead = [&] { w.cancel.cancel(); };
        runToCompletion(w.coordinator->handleHotkey(w.cancel.token()));
        EXPECT_EQ(w.logLines(), c.lines);
        EXPECT_TRUE(w.indicator->shown.empty());
        EXPECT_TRUE(w.sound->played.empty());
        EXPECT_TRUE(w.correctors->calls().empty());
        EXPECT_TRUE(w.usage->entries.empty());
        EXPECT_FALSE(w.coordinator->isRunning());
    }
}

TEST(HotkeyCoordinator, ACorrectionCancelledByItsCallerIsDismissedAndRecordedAsAFailure)
{
    CoordinatorWorld w;
    FakeCorrectors::Gate gate;
    w.correctors->then(gate);
    QCoro::Task<> task = w.coordinator->handleHotkey(w.cancel.token());
    CoordinatorWorld::waitFor([&] { return !w.correctors->calls().empty(); });
    w.cancel.cancel(); // reaches the corrector, which stops with its cancellation error
    runToCompletion(std::move(task));
    EXPECT_EQ(w.logLines().back(), "provider error provider=openai kind=unknown");
    EXPECT_EQ(w.states(), std::vector<IndicatorState>{workingState()});
    EXPECT_EQ(w.indicator->dismissals, 1);
    ASSERT_EQ(w.usage->entries.size(), 1u);
    EXPECT_FALSE(w.usage->entries[0].success);
    EXPECT_EQ(w.deadline->ending(), ManualDeadline::Ending::cancelled);
}

TEST(HotkeyCoordinator, AFailingUsageStoreChangesNothingTheUserSees)
{
    CoordinatorWorld w;
    w.usage->fails = true;
    w.correctors->thenAnswer(QStringLiteral("The cat sat."));
    w.paste->answers.push_back(ReplaceOutcome::applied);
    runToCompletion(w.coordinator->handleHotkey());
    EXPECT_EQ(w.states().back(), doneState(DoneKind::replaced, 1235, 1));
    EXPECT_EQ(w.logLines().back(), "paste outcome=applied");
    EXPECT_FALSE(w.coordinator->isRunning());
}

TEST(HotkeyCoordinator, ASecondEntryIsTurnedAwayWithoutTouchingTheUndo)
{
    CoordinatorWorld w;
    FakeCorrectors::Gate gate;
    w.correctors->then(gate);
    w.paste->answers.push_back(ReplaceOutcome::applied);
    QCoro::Task<> first = w.coordinator->handleHotkey();
    CoordinatorWorld::waitFor([&] { return !w.correctors->calls().empty(); });
    w.undo->remember(CorrectionUndo::Context{editorApp, "a", "b", {0, 1}});
    runToCompletion(w.coordinator->handleService(QStringLiteral("text"), WritingStyle::formal));
    runToCompletion(w.coordinator->undoLastCorrection()); // does nothing while a correction runs
    EXPECT_TRUE(w.undo->context());
    EXPECT_EQ(w.logLines().back(), "hotkey ignored: a correction is already running");
    EXPECT_EQ(w.paste->calls.size(), 0u);
    gate.resume(CorrectionOutput{QStringLiteral("The cat sat."), {}, {}});
    runToCompletion(std::move(first));
    EXPECT_EQ(w.correctors->calls().size(), 1u);
    EXPECT_EQ(w.states().back(), doneState(DoneKind::replaced, 1235, 1));
}

// A failed undo cannot be tried again: the original waits on the clipboard, as the card says.
TEST(HotkeyCoordinator, UndoShowsHowTheRestoreEndedAndNothingOnceTheIndicatorClosed)
{
    const std::vector<QString> onClipboard{QStringLiteral("  Teh cat sat.\n")};
    const struct {
        const char *name;
        std::function<void(CoordinatorWorld &)> arrange;
        IndicatorState shown;
        std::vector<QString> clipboard;
    } cases[] = {
        {"restored", [](CoordinatorWorld &w) { w.paste->answers.push_back(ReplaceOutcome::applied); },
         doneState(DoneKind::restored, 0, 0), {}},
        {"unavailable", [](CoordinatorWorld &w) { w.field->text = QStringLiteral("Note: typed over"); },
         failedState(englishStrings().undoUnavailable), {}},
        {"failed", [](CoordinatorWorld &w) { w.paste->answers.push_back(ReplaceOutcome::unverified); },
         failedState(englishStrings().undoFailed), onClipboard},
        {"not brought back", [](CoordinatorWorld &w) { w.paste->answers.push_back(ReplaceOutcome::notRestored); },
         failedState(englishStrings().undoFailed), onClipboard},
        {"nothing reaches the field",
         [](CoordinatorWorld &w) { w.paste->answers.push_back(ReplaceOutcome::notWritten); },
         failedState(englishStrings().undoFailed), onClipboard},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CoordinatorWorld w;
        w.settings->storedIndicatorStyle = IndicatorStyle::card;
        w.field->text = QStringLiteral("Note:  The cat sat.\n");
        w.undo->remember(CorrectionUndo::Context{editorApp, "  Teh cat sat.\n", "  The cat sat.\n", {5, 15}});
        w.indicator->current = doneState(DoneKind::replaced, 900, 1, true);
        c.arrange(w);
        runToCompletion(w.coordinator->undoLastCorrection());
        EXPECT_EQ(w.states(), std::vector<IndicatorState>{c.shown});
        EXPECT_EQ(w.clipboard->written, c.clipboard);
        EXPECT_EQ(w.indicator->shown.at(0).style, IndicatorStyle::card);
        EXPECT_TRUE(w.logger->events.empty());
        EXPECT_TRUE(w.sound->played.empty());
        EXPECT_TRUE(w.usage->entries.empty());
        EXPECT_FALSE(w.coordinator->isRunning());
    }

    CoordinatorWorld closed;
    closed.undo->remember(CorrectionUndo::Context{editorApp, "a", "b", {0, 1}});
    runToCompletion(closed.coordinator->undoLastCorrection());
    EXPECT_FALSE(closed.undo->context());
    EXPECT_TRUE(closed.indicator->shown.empty());
    EXPECT_TRUE(closed.paste->calls.empty());
}

TEST(HotkeyCoordinator, ARunStartedAfterALanguageChangeSpeaksTheNewLanguage)
{
    CoordinatorWorld w;
    w.keys->keys.clear();
    const IndicatorStrings german(Localizer(QStringLiteral("de"), {}));
    w.coordinator->setStrings(german);
    runToCompletion(w.coordinator->handleHotkey());
    EXPECT_EQ(w.states().back(), failedState(german.missingKey("OpenAI"), IndicatorAction::openSettings));
    EXPECT_NE(german.missingKey("OpenAI"), englishStrings().missingKey("OpenAI"));
}

} // namespace
