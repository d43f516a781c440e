// The setup model: the once-a-second trust poll, saving and testing a key, completion, and Return.
#include "core/async/RunToCompletion.h"
#include "core/async/Spawn.h"
#include "core/correction/Models.h"
#include "core/correction/Correction.h"
#include "tests/onboarding/SetupFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// Completion needs both a key and trust. The key is there from the start, so the tick that finds
// trust granted has to do three things: announce it, record completion and end the poll. It leaves
// the window open, as closes stays at 0.
TEST(SetupViewModel, PollsTheTrustUntilGrantedThenStops)
{
    SetupFixture f;
    f.storeKey(Provider::openai, QStringLiteral("sk-1"));
    auto model = f.makeModel();
    // An empty argument tells the model to find out about the key itself by reading the keyring.
    model->refresh(std::nullopt);
    EXPECT_TRUE(model->keyPresent());
    EXPECT_FALSE(model->accessibilityGranted());
    EXPECT_TRUE(model->isPolling());
    EXPECT_EQ(f.ticker->starts, 1);

    QSignalSpy granted(model.get(), &SetupViewModel::accessibilityGrantedChanged);
    // A tick that finds the trust unchanged emits nothing, so listeners hear of a change and not
    // of each poll.
    ASSERT_TRUE(f.ticker->fire());
    EXPECT_EQ(granted.count(), 0);
    EXPECT_FALSE(f.flags.completed);

    f.trust->trusted = true;
    ASSERT_TRUE(f.ticker->fire());
    EXPECT_EQ(granted.count(), 1);
    EXPECT_TRUE(model->accessibilityGranted());
    EXPECT_TRUE(f.flags.completed); // key and trust: complete, and the window stays
    EXPECT_FALSE(model->isPolling());
    EXPECT_FALSE(f.ticker->isRunning());
    EXPECT_EQ(f.closes, 0);
}

TEST(SetupViewModel, NoPollWhenTrustedAndOnlyOneWhileNot)
{
    SetupFixture trusted;
    trusted.trust->trusted = true;
    auto model = trusted.makeModel();
    model->refresh(false);
    EXPECT_FALSE(model->isPolling());
    EXPECT_EQ(trusted.ticker->starts, 0);
    // Trust alone does not complete setup, since no key is present.
    EXPECT_FALSE(trusted.flags.completed);

    SetupFixture untrusted;
    auto polling = untrusted.makeModel();
    polling->refresh(false);
    // Refreshing again while a poll runs must not start the ticker a second time. Stopping is just
    // as tolerant: the second stopPolling below does not reach the ticker, so stops remains 1.
    polling->refresh(false);
    EXPECT_EQ(untrusted.ticker->starts, 1);
    polling->stopPolling();
    polling->stopPolling();
    EXPECT_EQ(untrusted.ticker->stops, 1);
    EXPECT_FALSE(untrusted.ticker->isRunning());
}

// A given answer wins even over what the store holds, so "given false despite a key" is shown as
// no key. When the store is asked, a key of two spaces counts as present and a failed read counts
// as none.
TEST(SetupViewModel, KeyPresenceIsGivenOrReadFromTheStore)
{
    struct Case {
        const char *name;
        std::optional<bool> given;
        const char *stored; // nullptr: nothing stored
        bool unreadable;
        bool present;
        int reads; // a given presence reads nothing: a locked keyring would prompt again
    };
    const Case cases[] = {
        {"given true", true, nullptr, false, true, 0},
        {"given false despite a key", false, "sk-1", false, false, 0},
        {"given false, unreadable keyring", false, "sk-1", true, false, 0},
        {"read: stored", std::nullopt, "sk-1", false, true, 1},
        {"read: blanks count", std::nullopt, "  ", false, true, 1},
        {"read: none", std::nullopt, nullptr, false, false, 1},
        {"read: unreadable keyring", std::nullopt, "sk-1", true, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetupFixture f;
        if (c.stored)
            f.storeKey(Provider::anthropic, QString::fromUtf8(c.stored));
        // Set after the key is stored, because the same failure would also make that save fail.
        if (c.unreadable)
            f.items->failure = -25293;
        auto model = f.makeModel();
        model->refresh(c.given);
        EXPECT_EQ(model->keyPresent(), c.present);
        // Saving the key beforehand performs no read, so the count belongs to refresh alone.
        EXPECT_EQ(f.items->reads, c.reads);
    }
}

// The keyring waits on its unlock prompt: the window polls the trust meanwhile and shows the key
// once it arrives.
TEST(SetupViewModel, KeyPresenceArrivesWhenTheKeyringAnswers)
{
    SetupFixture f;
    f.storeKey(Provider::anthropic, QStringLiteral("sk-1"));
    // Reads now wait until release is called, which stands for an unlock prompt the user has not
    // answered yet.
    f.items->held = true;
    auto model = f.makeModel();
    model->refresh(std::nullopt);
    EXPECT_FALSE(model->keyPresent());
    EXPECT_TRUE(model->isPolling());

    f.items->release();
    // The answer arrives through the event loop, so the test keeps it turning until the key shows.
    // The five seconds are an upper limit, not a delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->keyPresent(); }, 5'000));
    EXPECT_EQ(f.items->reads, 1);
}

namespace {

// Ends the provider call that is waiting in the corrector, either with a corrected text or with an
// authentication error. A failed ASSERT_TRUE leaves just this helper and not the test that called
// it.
void answerTest(SetupFixture &f, bool accepted)
{
    if (accepted)
        ASSERT_TRUE(f.corrector->answer(CorrectionOutput{QStringLiteral("Validation test."), {}, {}}));
    else
        ASSERT_TRUE(f.corrector->fail(std::make_exception_ptr(CorrectionError(QStringLiteral("bad key"), RetryKind::authentication))));
}

} // namespace

// Save stores a key at once, but only a key the provider has taken turns the step green and the
// footer to Done; a key it refuses stays stored and says it has not passed.
TEST(SetupViewModel, AnUntestedKeyIsStoredThenTestedBeforeItCountsAsWorking)
{
    // Both runs must look the same until the provider answers; the checks before answerTest hold
    // for an accepted and a refused key alike.
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        SetupFixture f;
        f.trust->trusted = true;
        // Two keys of other providers are stored first, to show that saving a third adds to them
        // and does not replace the set.
        runToCompletion(f.keys->saveKeys({{Provider::openai, QStringLiteral("sk-old")}, {Provider::mistral, QStringLiteral("mk-1")}}));
        auto model = f.makeModel();
        // The model is told that there is no key although two are stored, so keyPresent turning
        // true later can come only from the save.
        model->refresh(false);
        model->setProvider(Provider::openrouter);
        model->setKeyDraft(QStringLiteral("  or-1\n"));

        // The save does not finish until the provider has answered, so it is started without
        // waiting and inspected halfway. The lambda returns the model's task and holds a plain
        // pointer, so the model must live until the result has been awaited.
        auto save = spawn([m = model.get()] { return m->saveKey(); });
        // The first call to the corrector marks the point where the key has been stored and its
        // test has begun.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.corrector->calls().empty(); }, 5000));

        const APIKeys stored = runToCompletion(f.keys->loadKeys());
        EXPECT_EQ(stored.at(Provider::openrouter), QStringLiteral("or-1"));
        EXPECT_EQ(stored.at(Provider::openai), QStringLiteral("sk-old"));
        EXPECT_EQ(stored.at(Provider::mistral), QStringLiteral("mk-1"));
        // A provider without a key is still in the loaded set, with an empty text, so at() finds
        // it.
        EXPECT_EQ(stored.at(Provider::anthropic), QString());
        // The draft "  or-1\n" is trimmed once for both uses: the store and the test each get
        // "or-1".
        EXPECT_EQ(f.correctors->requests().at(0).apiKey, QStringLiteral("or-1"));
        EXPECT_TRUE(model->keyDraft().isEmpty());
        EXPECT_TRUE(model->keyPresent());
        EXPECT_EQ(model->keyStatus(), KeyTestStatus::testing());
        // Present and working are separate facts. While the test runs the key is stored and
        // announced, but completion is neither shown nor recorded, so quitting now would not leave
        // a setup marked as complete with an untried key.
        EXPECT_FALSE(model->keyWorks());
        EXPECT_FALSE(model->isComplete());
        EXPECT_FALSE(f.flags.completed);
        EXPECT_EQ(f.keysChanged, 1);

        answerTest(f, accepted);
        runToCompletion(save.result());
        EXPECT_EQ(model->keyWorks(), accepted);
        EXPECT_EQ(model->isComplete(), accepted);
        EXPECT_EQ(f.flags.completed, accepted);
        // A refusal is shown with the model's own localized text, not with the message "bad key"
        // that the error carried.
        EXPECT_EQ(model->keyStatus(), accepted ? KeyTestStatus::valid() : KeyTestStatus::rejected(model->strings().keyRejected));
        EXPECT_TRUE(model->keyPresent());
    }
}

// A key that passed its test works as soon as it is saved: no second test.
TEST(SetupViewModel, AKeyThatPassedItsTestWorksOnceSaved)
{
    SetupFixture f;
    f.trust->trusted = true;
    auto model = f.makeModel();
    model->refresh(false);
    model->setKeyDraft(QStringLiteral("sk-good"));
    auto test = spawn([m = model.get()] { return m->testKey(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.corrector->calls().empty(); }, 5000));
    answerTest(f, true);
    runToCompletion(test.result());

    runToCompletion(model->saveKey());
    // Still the one call made by testKey: the save relied on the result for this same draft. Had
    // it tested again, it would wait here for an answer nobody gives.
    EXPECT_EQ(f.corrector->calls().size(), 1u);
    EXPECT_TRUE(model->keyWorks());
    EXPECT_TRUE(model->isComplete());
    EXPECT_TRUE(f.flags.completed);
}

TEST(SetupViewModel, BlankDraftOrAFailingKeyringDoesNotSave)
{
    SetupFixture blank;
    auto model = blank.makeModel();
    model->setKeyDraft(QStringLiteral(" \t "));
    // The result is not awaited because a blank draft is turned down before anything has to be
    // waited for, so the status can be read on the next line.
    model->saveKey();
    EXPECT_EQ(model->keyStatus(), KeyTestStatus::invalid(model->strings().keyRequired));
    // The draft keeps its blanks: trimming applies to the value that is used, not to what stands
    // in the field.
    EXPECT_EQ(model->keyDraft(), QStringLiteral(" \t "));
    EXPECT_EQ(blank.items->writes, 0);
    EXPECT_EQ(blank.keysChanged, 0);

    SetupFixture failing;
    auto failed = failing.makeModel();
    failed->setKeyDraft(QStringLiteral("sk-1"));
    failing.items->failure = -25308;
    failed->saveKey();
    // A failed save is reported apart from the key's status, and the draft stays so that the user
    // can try again without typing the key a second time.
    EXPECT_EQ(failed->saveError(), failed->strings().saveFailed);
    EXPECT_EQ(failed->keyDraft(), QStringLiteral("sk-1"));
    EXPECT_FALSE(failed->keyPresent());
    EXPECT_EQ(failing.keysChanged, 0);

    // A save error stays through edits and goes with the next attempt.
    failed->setKeyDraft(QStringLiteral("sk-2"));
    failed->setProvider(Provider::mistral);
    EXPECT_TRUE(failed->saveError());
    failing.items->failure.reset();
    // Storing the draft does not wait for a provider test, and its result says whether the store
    // took the key. The draft typed under one provider goes to the provider selected now, which is
    // why it is found under mistral.
    EXPECT_TRUE(runToCompletion(failed->storeDraft()));
    EXPECT_FALSE(failed->saveError());
    EXPECT_EQ(runToCompletion(failing.keys->loadKeys()).at(Provider::mistral), QStringLiteral("sk-2"));
}

// Return in the key field tests the typed key and saves it only once the test passed; with nothing
// typed it does nothing at all, and it never dismisses setup.
TEST(SetupViewModel, ReturnInTheKeyFieldSavesOnlyAKeyThatPassesItsTest)
{
    SetupFixture f;
    auto model = f.makeModel();
    model->setKeyDraft(QStringLiteral("   "));
    runToCompletion(model->submitKeyDraft());
    // An empty status shows that a blank draft is ignored here, unlike saveKey, which would ask
    // for a key.
    EXPECT_FALSE(model->keyStatus());
    EXPECT_EQ(f.items->writes, 0);

    model->setKeyDraft(QStringLiteral("sk-wrong"));
    auto refused = spawn([m = model.get()] { return m->submitKeyDraft(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.corrector->calls().size() == 1; }, 5000));
    answerTest(f, false);
    runToCompletion(refused.result());
    EXPECT_EQ(f.items->writes, 0);
    EXPECT_FALSE(model->keyPresent());
    EXPECT_FALSE(model->keyWorks());
    EXPECT_EQ(model->keyStatus(), KeyTestStatus::rejected(model->strings().keyRejected));
    // The refused key stays in the field to be corrected; nothing was written to the keyring, in
    // contrast to saveKey, which stores first and tests afterwards.
    EXPECT_EQ(model->keyDraft(), QStringLiteral("sk-wrong"));

    model->setKeyDraft(QStringLiteral("sk-typed"));
    auto accepted = spawn([m = model.get()] { return m->submitKeyDraft(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.corrector->calls().size() == 2; }, 5000));
    answerTest(f, true);
    runToCompletion(accepted.result());
    EXPECT_EQ(runToCompletion(f.keys->loadKeys()).at(Provider::openai), QStringLiteral("sk-typed"));
    // One call for the refused key and one for the accepted key: the save that follows a passed
    // test does not ask the provider again.
    EXPECT_EQ(f.corrector->calls().size(), 2u);
    EXPECT_TRUE(model->keyPresent());
    EXPECT_TRUE(model->keyWorks());
    EXPECT_FALSE(f.flags.dismissed);
    EXPECT_EQ(f.closes, 0);
}

// Leaving the window: nothing typed leaves nothing behind, a key that passed is kept, any other is
// asked about.
TEST(SetupViewModel, LeavingWithATypedKeyKeepsOneThatPassedAndAsksAboutOthers)
{
    // The answer depends on the trimmed draft and on its test. An empty draft or a single space
    // needs nothing, a typed key is asked about until its test has passed, and from then on it can
    // be saved without a question.
    SetupFixture f;
    auto model = f.makeModel();
    EXPECT_EQ(model->draftOnLeave(), SetupViewModel::DraftOnLeave::nothing);
    model->setKeyDraft(QStringLiteral(" "));
    EXPECT_EQ(model->draftOnLeave(), SetupViewModel::DraftOnLeave::nothing);
    model->setKeyDraft(QStringLiteral("sk-1"));
    EXPECT_EQ(model->draftOnLeave(), SetupViewModel::DraftOnLeave::ask);
    auto test = spawn([m = model.get()] { return m->testKey(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.corrector->calls().empty(); }, 5000));
    // A test still under way does not count as passed, so leaving at this moment has to ask.
    EXPECT_EQ(model->draftOnLeave(), SetupViewModel::DraftOnLeave::ask);
    answerTest(f, true);
    runToCompletion(test.result());
    EXPECT_EQ(model->draftOnLeave(), SetupViewModel::DraftOnLeave::save);

    EXPECT_TRUE(runToCompletion(model->storeDraft()));
    EXPECT_EQ(runToCompletion(f.keys->loadKeys()).at(Provider::openai), QStringLiteral("sk-1"));
    // Storing empties the draft, so leaving a second time finds nothing to keep.
    EXPECT_EQ(model->draftOnLeave(), SetupViewModel::DraftOnLeave::nothing);
}

// Finishing is allowed with neither key nor trust. It sets the dismissed flag, which the check at
// launch looks at first, so setup does not come back on its own. The poll has to end too, or the
// ticker would run on behind a closed window.
TEST(SetupViewModel, FinishingDismissesForGoodStopsPollingAndCloses)
{
    SetupFixture f;
    auto model = f.makeModel();
    model->refresh(false);
    ASSERT_TRUE(model->isPolling());
    model->finish();
    EXPECT_TRUE(f.flags.dismissed);
    EXPECT_FALSE(model->isPolling());
    EXPECT_FALSE(f.ticker->isRunning());
    EXPECT_EQ(f.closes, 1);
}

TEST(SetupViewModel, ChangingProviderOrDraftClearsTheTestStatus)
{
    SetupFixture f;
    auto model = f.makeModel();
    model->saveKey(); // blank: key-required status
    ASSERT_TRUE(model->keyStatus());
    // A new model starts with openai selected, so this sets the value it already has. Clearing the
    // status here would wipe the message without the user having changed anything.
    model->setProvider(Provider::openai); // the same provider: no change
    EXPECT_TRUE(model->keyStatus());
    model->setProvider(Provider::anthropic);
    EXPECT_FALSE(model->keyStatus());

    model->saveKey();
    ASSERT_TRUE(model->keyStatus());
    model->setKeyDraft(QStringLiteral("x"));
    EXPECT_FALSE(model->keyStatus());
}

// A test's late answer is shown only while the status still reads "testing".
TEST(SetupViewModel, LateTestAnswerLosesToAnEditOrASave)
{
    // What the user does between the start of a key test and the provider's answer.
    enum class Meanwhile { nothing, editDraft, changeProvider, saveBlank, failedSave };
    struct Case {
        const char *name;
        Meanwhile meanwhile;
        bool answerShown;
    };
    // A failed save differs from the others: it puts its message in the save error and leaves the
    // status at "testing", so the answer still belongs there. An edit or a change of provider
    // clears the status, and a blank save replaces it with the request for a key.
    const Case cases[] = {
        {"nothing", Meanwhile::nothing, true},
        {"draft edited", Meanwhile::editDraft, false},
        {"provider changed", Meanwhile::changeProvider, false},
        {"blank save", Meanwhile::saveBlank, false},
        {"failed save", Meanwhile::failedSave, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetupFixture f;
        auto model = f.makeModel();
        model->setKeyDraft(QStringLiteral(" sk-1 "));
        auto test = spawn([m = model.get()] { return m->testKey(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.corrector->calls().empty(); }, 5000));
        EXPECT_EQ(model->keyStatus(), KeyTestStatus::testing());
        EXPECT_EQ(f.correctors->requests().at(0).apiKey, QStringLiteral("sk-1"));

        switch (c.meanwhile) {
        case Meanwhile::nothing: break;
        case Meanwhile::editDraft: model->setKeyDraft(QStringLiteral("sk-2")); break;
        case Meanwhile::changeProvider: model->setProvider(Provider::mistral); break;
        case Meanwhile::saveBlank:
            model->setKeyDraft(QStringLiteral("  "));
            model->saveKey();
            break;
        case Meanwhile::failedSave:
            f.items->failure = -25308;
            model->saveKey();
            break;
        }
        // Taken after the interruption and before the answer, so it holds what the user sees by
        // then: no status after an edit, the key-required message after a blank save.
        const std::optional<KeyTestStatus> before = model->keyStatus();
        // The corrector call is still open even though its result may no longer be wanted. The
        // test runs to its end, and the late answer is dropped when it arrives.
        ASSERT_TRUE(f.corrector->answer(CorrectionOutput{QStringLiteral("Validation test."), {}, {}}));
        runToCompletion(test.result());
        if (c.answerShown)
            EXPECT_EQ(model->keyStatus(), KeyTestStatus::valid());
        else
            EXPECT_EQ(model->keyStatus(), before);
    }
}

// Replacing the texts must leave the user's input alone, so the draft survives. The next message
// is then taken from the new strings, as the German request for a key shows.
TEST(SetupViewModel, NewTextsArePublishedAndUsedAtOnce)
{
    SetupFixture f;
    auto model = f.makeModel();
    model->setKeyDraft(QStringLiteral("sk-1"));
    QSignalSpy changed(model.get(), &SetupViewModel::stringsChanged);
    model->setStrings(SetupStrings(Localizer(QStringLiteral("de"), {})));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model->strings().windowTitle, QStringLiteral("Wordwarden einrichten"));
    EXPECT_EQ(model->keyDraft(), QStringLiteral("sk-1"));
    model->setKeyDraft(QString());
    model->saveKey();
    EXPECT_EQ(model->keyStatus(), KeyTestStatus::invalid(QStringLiteral("Gib zuerst einen Schlüssel ein.")));
}

} // namespace

namespace {

// The last step names the real shortcut, tells the Wayland way in a Wayland session, and asks for a
// shortcut where none is stored; in every language the shortcut's text is in it.
TEST(SetupViewModel, TheLastStepSaysHowACorrectionIsMadeInThisSession)
{
    struct Case {
        std::optional<QString> shortcut;
        bool wayland;
        const char *says;
    };
    // A missing shortcut takes precedence over the kind of session: both rows without one ask for
    // a recording, in Wayland too. The session matters only once a shortcut is stored.
    const Case cases[] = {{QStringLiteral("Ctrl+Shift+]"), false, "press Ctrl+Shift+]"},
                          {QStringLiteral("Ctrl+Shift+]"), true, "wordwarden --correct-selection"},
                          {std::nullopt, false, "Record a shortcut"},
                          {std::nullopt, true, "Record a shortcut"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says);
        SetupFixture f;
        f.shortcut = c.shortcut;
        f.session.wayland = c.wayland;
        EXPECT_TRUE(f.makeModel()->tryDetail().contains(QString::fromUtf8(c.says)));
    }
    for (const QString &language : Localizer::supportedLanguages()) {
        SetupFixture f;
        // German runs through the Wayland wording and the other languages through the usual one,
        // so the shortcut has to be filled into both kinds of text.
        f.session.wayland = language == u"de";
        const QString detail = f.makeModel(language)->tryDetail();
        EXPECT_TRUE(detail.contains(QStringLiteral("Ctrl+Shift+]"))) << language.toStdString();
        EXPECT_FALSE(detail.contains(QStringLiteral("%@"))) << language.toStdString();
    }
}

// A user whose only model is the one on this computer finishes setup without a key.
TEST(SetupViewModel, ModelOnThisComputerStandsInForAKey)
{
    // Trust is granted and no key is given, so the model on this computer is the one thing that
    // can still complete setup.
    SetupFixture f;
    f.trust->trusted = true;
    auto model = f.makeModel();
    model->refresh(false);
    ASSERT_TRUE(model->offersLocalModel());
    EXPECT_FALSE(model->isComplete());

    f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
    // Availability is checked before anything is switched on. An unavailable server leaves the
    // setting off and the reason on show, and setup stays incomplete.
    runToCompletion(model->useLocalModel()); // no server answers
    EXPECT_FALSE(model->localModelOn());
    EXPECT_FALSE(f.localModel.enabled);
    EXPECT_EQ(model->localModelProblem(), OnDeviceUnavailableReason::notEnabled);
    EXPECT_FALSE(f.flags.completed);

    f.onDevice->current = OnDeviceStatus::available();
    runToCompletion(model->useLocalModel());
    EXPECT_TRUE(model->localModelOn());
    EXPECT_FALSE(model->localModelProblem());
    EXPECT_TRUE(f.localModel.enabled);
    // Switching on also selects this model as the stored one, so corrections have a model that
    // needs no key.
    EXPECT_EQ(f.settings.storedModel, Models::onDeviceModel().id);
    EXPECT_TRUE(model->isComplete());
    EXPECT_TRUE(f.flags.completed);
    // Just the successful attempt is announced; the failed one before it changed nothing that
    // others would have to follow.
    EXPECT_EQ(f.keysChanged, 1); // the editor's model list follows

    f.localModel.enabled = true; // switched on before: the next setup counts it at once
    // The second model reads the setting when it is made: neither refresh nor useLocalModel is
    // called on it.
    EXPECT_TRUE(f.makeModel()->localModelOn());
}

// The settings window changes the address or the switch while setup shows: setup asks the server
// at the new address again where it showed a problem, and counts a switch turned on there.
TEST(SetupViewModel, FollowsTheModelOnThisComputerAsTheSettingsChangeIt)
{
    SetupFixture f;
    f.trust->trusted = true;
    auto model = f.makeModel();
    model->refresh(false);
    int changes = 0;
    QObject::connect(model.get(), &SetupViewModel::localModelChanged, [&changes] { ++changes; });

    runToCompletion(model->followLocalModelSetting()); // nothing tried yet: the server is not asked
    // Listeners are told even so, because the address or the switch may have changed, but without
    // an earlier problem on show there is no answer to renew.
    EXPECT_EQ(f.onDevice->reads, 0);
    EXPECT_EQ(changes, 1);

    f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled);
    runToCompletion(model->useLocalModel());
    ASSERT_EQ(model->localModelProblem(), OnDeviceUnavailableReason::notEnabled);

    f.localModel.address = QStringLiteral("http://127.0.0.1:8080/v1");
    f.onDevice->current = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::modelNotReady);
    // The attempt above has already asked the server, so the count is remembered here and compared
    // with a later one. How many reads one check takes is left open.
    const int reads = f.onDevice->reads;
    runToCompletion(model->followLocalModelSetting());
    EXPECT_GT(f.onDevice->reads, reads);
    EXPECT_EQ(model->localModelProblem(), OnDeviceUnavailableReason::modelNotReady);
    EXPECT_EQ(model->localModelAddress(), f.localModel.address);
    // Asking again renews the reason shown but does not switch the model on; that takes
    // useLocalModel or the setting itself.
    EXPECT_FALSE(model->localModelOn());

    // The fake server still reports modelNotReady. The switch in the settings is enough for setup
    // to count the model and record completion.
    f.localModel.enabled = true; // switched on in the settings
    runToCompletion(model->followLocalModelSetting());
    EXPECT_TRUE(model->localModelOn());
    EXPECT_TRUE(model->isComplete());
    EXPECT_TRUE(f.flags.completed);
}

} // namespace

// The key step and the intro say what is true: with the model on this computer switched on in
// setup, a missing key is optional, not done, and the intro no longer asks for one.
TEST(SetupViewModel, TheKeyStepAndTheIntroFollowTheKeyAndTheModelOnThisComputer)
{
    using Step = SetupViewModel::KeyStep;
    struct Case {
        bool key;
        bool localOn;
        Step step;
        // Pointers to members let a row name its expected text before there are any strings. They
        // are applied to the model's own strings in the loop, so a row does not depend on the
        // wording.
        QString SetupStrings::*detail;
        QString SetupStrings::*intro;
    };
    const Case cases[] = {
        {false, false, Step::toDo, &SetupStrings::keyDetail, &SetupStrings::intro},
        {false, true, Step::optional, &SetupStrings::keyOptional, &SetupStrings::introLocalModel},
        {true, false, Step::done, &SetupStrings::keyPresent, &SetupStrings::intro},
        {true, true, Step::done, &SetupStrings::keyPresent, &SetupStrings::introLocalModel},
    };
    // The key decides the step first: with a key it is done, whether the model on this computer is
    // on or off. Without one it is optional or to do, depending on that model. The intro looks at
    // the model alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key ? "key" : "no key") + (c.localOn ? ", on" : ", off"));
        SetupFixture f;
        f.trust->trusted = true;
        auto model = f.makeModel();
        model->refresh(c.key);
        // Switched on through the model's own action after the refresh, as a user would do it in
        // the window, rather than by setting the flag beforehand.
        if (c.localOn) {
            f.onDevice->current = OnDeviceStatus::available();
            runToCompletion(model->useLocalModel());
        }
        const SetupStrings &t = model->strings();
        EXPECT_EQ(model->keyStep(), c.step);
        EXPECT_EQ(model->keyDetail(), t.*c.detail);
        EXPECT_EQ(model->intro(), t.*c.intro);
        // Trust is granted in each row, so completion comes down to having a key or the local
        // model. The row with neither is the one that stays incomplete.
        EXPECT_EQ(model->isComplete(), c.key || c.localOn);
    }
}

// The texts of those states are the tables' own, different from each other, in every language.
TEST(SetupViewModel, TheKeyStepsTextsDifferInEveryLanguage)
{
    for (const QString &language : Localizer::supportedLanguages()) {
        SCOPED_TRACE(language.toStdString());
        const SetupStrings t{Localizer(language, {})};
        // The comparisons are made within one language: if two states shared a wording, the user
        // could not tell an optional step from one that is done or still to do.
        EXPECT_NE(t.keyOptional, t.keyDetail);
        EXPECT_NE(t.introLocalModel, t.intro);
        EXPECT_NE(t.stepOptional, t.stepNotDone);
        EXPECT_NE(t.stepOptional, t.stepDone);
    }
}
