// The editor's correction run: guards, the run's outcome, usage entries and the free-model fallback.
#include "tests/editor/EditorFixture.h"

#include "app/services/keys/KeychainStore.h"
#include "core/async/RunToCompletion.h"
#include "core/async/Spawn.h"
#include "core/correction/Corrector.h"
#include "tests/support/fakes/InMemorySecretItemStore.h"
#include "tests/support/fakes/ManualDeadline.h"

#include <QTest>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// Drives the editor view model's correction over recording doubles and checks what a run leaves
// behind: review, error, last run, usage entries, sounds and the request the corrector got. A test
// scripts the corrector's answer, sets input and model, starts the run and reads the doubles. The
// fixture stores keys for OpenAI and OpenRouter only and builds the model after them, so a model
// of another cloud provider has no key. Guards and failures are tables of cases, each run on a
// fresh fixture.
struct RunFixture : EditorFixture {
    RunFixture()
    {
        keys->keys = {{Provider::openai, "sk-test"}, {Provider::openrouter, "or-test"}};
        model = makeModel();
    }
    // For tests that look only at the end state. A test that must look or act during a run keeps
    // the task from correct() and finishes it itself.
    void run()
    {
        runToCompletion(model->correct());
        // The key's deadline, cancelled once the key came, ends on the next turn of the loop.
        QCoreApplication::processEvents();
    }
    // Declared in the derived struct, so it is destroyed before the doubles and the clock it uses.
    // Being a pointer, it can also be reset while a run is in flight.
    std::unique_ptr<MainViewModel> model;
};

// The expected error is a function because its text comes from the strings of the model under
// test, which exists only once the case runs. The lambdas in the table capture nothing, so they
// convert to this plain pointer.
struct GuardCase {
    const char *name;
    QString input;
    QString modelId;
    bool onDeviceEnabled;
    std::optional<QString> (*error)(const MainStrings &); // nothing: unchanged and silent
    bool keyringLocked = false;
};

class RunGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(RunGuard, StopsBeforeTheRunWithoutRecording)
{
    const GuardCase &c = GetParam();
    RunFixture f;
    // The on-device model is available in every case, so the switched-off case can fail only
    // through the setting.
    f.onDevice->current = OnDeviceStatus::available();
    f.settings->storedOnDevice = c.onDeviceEnabled;
    f.keys->unreadable = c.keyringLocked;
    // A run that starts and fails clears the review, as the failure cases below check, so a review
    // still standing shows that the guard stopped the run before it began.
    const CorrectionReview earlier = Review::make("x y", "x z");
    f.model->showReview(earlier);
    f.model->setInput(c.input);
    f.model->setModelId(c.modelId);
    f.run();

    EXPECT_EQ(f.model->error(), c.error(f.model->strings()));
    EXPECT_EQ(f.model->review(), earlier) << "the earlier review stays";
    EXPECT_FALSE(f.model->isLoading());
    EXPECT_TRUE(f.correctors->calls().empty());
    EXPECT_TRUE(f.usage->entries.empty());
    EXPECT_TRUE(f.sound->played.empty());
}

// Each case breaks one condition and keeps the others met. The locked keyring uses an OpenAI model
// whose key the fixture does store, so only the unreadable keyring can stop it, while the missing
// key uses an Anthropic model the fixture has no key for. The last argument names the tests, and
// googletest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunGuard,
    ::testing::Values(
        GuardCase{"BlankInput", " \n ", "gpt-5.4", false, [](const MainStrings &s) { return std::optional(s.emptyInput); }},
        GuardCase{"UnknownModel", "Hello", "no-such-model", false, [](const MainStrings &) { return std::optional<QString>(); }},
        GuardCase{"OnDeviceSwitchedOff", "Hello", "apple-on-device", false,
                  [](const MainStrings &s) { return std::optional(s.onDeviceUnavailable(std::nullopt, QString())); }},
        GuardCase{"MissingKey", "Hello", "claude-haiku-5-5", false,
                  [](const MainStrings &s) { return std::optional(s.missingKey("Anthropic")); }},
        // A locked keyring is not a missing key: adding the key again would not help.
        GuardCase{"KeyringLocked", "Hello", "gpt-5.4-mini", false,
                  [](const MainStrings &s) { return std::optional(s.keychainUnreadable); }, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CorrectionRun, SuccessShowsTheReviewRecordsUsageAndPlaysBothSounds)
{
    RunFixture f;
    // The spaces around the rules are trimmed before sending, unlike those around the input, which
    // go out and stay in the review's original.
    f.settings->storedRules = "  Keep it short.  ";
    f.model->setInput("  I has a apple.  ");
    f.model->setModelId("gpt-5.4-mini");
    f.model->setLanguagePreference(LanguagePreference::en);
    f.correctors->thenAnswer("  I have an apple.  ", 1000, 500);
    f.clock = 1000;
    QCoro::Task<> run = f.model->correct();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.model->isLoading(); }, 5000)) << "the key read, the run starts";
    // Moved only once the run is loading, so the start was read as 1000. The duration is 2234.5 -
    // 1000 = 1234.5 ms, recorded rounded as 1235.
    f.clock = 2234.5;
    runToCompletion(std::move(run));

    ASSERT_EQ(f.correctors->calls().size(), 1u);
    const auto &call = f.correctors->calls()[0];
    EXPECT_EQ(call.provider, Provider::openai);
    EXPECT_EQ(call.apiKey, "sk-test");
    EXPECT_EQ(call.input.text, "  I has a apple.  ") << "sent as typed";
    EXPECT_EQ(call.input.customRules, "Keep it short.");
    EXPECT_EQ(call.input.language, DetectedLanguage::en);

    ASSERT_TRUE(f.model->review());
    EXPECT_EQ(f.model->review()->original, "  I has a apple.  ");
    // Model, duration in milliseconds, input tokens and output tokens, the counts being those the
    // scripted answer reported.
    EXPECT_EQ(f.model->lastRun(), (CorrectionRun{"gpt-5.4-mini", 1235, 1000, 500}));
    EXPECT_DOUBLE_EQ(f.model->estimatedCost(), 0.003);
    EXPECT_FALSE(f.model->isLoading());
    // The order counts: the first sound belongs to the start of the run, the second to its
    // success.
    EXPECT_EQ(f.sound->played, (std::vector{SoundEvent::processing, SoundEvent::completed}));

    ASSERT_EQ(f.usage->entries.size(), 1u);
    const UsageEntry &entry = f.usage->entries[0];
    EXPECT_TRUE(entry.success);
    // The entry carries the time the run started, not the 2234.5 at which it ended.
    EXPECT_EQ(entry.timestamp, 1000);
    EXPECT_EQ(entry.durationMs, 1235);
    EXPECT_EQ(entry.inputTokens, 1000);
    EXPECT_EQ(entry.detectedEdits, static_cast<std::int64_t>(f.model->review()->edits.size()));
    // A new review starts with every edit accepted, so both counts agree until the user rejects
    // one.
    EXPECT_EQ(entry.acceptedEdits, entry.detectedEdits);
    EXPECT_FALSE(entry.error);
}

TEST(CorrectionRun, AKeyringThatDoesNotAnswerShowsTheWaitAndEndsItByTheDeadline)
{
    enum class Then { keyArrives, deadlinePasses };
    for (const Then then : {Then::keyArrives, Then::deadlinePasses}) {
        SCOPED_TRACE(then == Then::keyArrives ? "the key arrives" : "the deadline passes");
        // A new fixture for each pass, so the answer left unused when the deadline passes cannot
        // reach the other pass.
        EditorFixture f;
        // As behind an unlock prompt nobody answers.
        auto items = std::make_shared<InMemorySecretItemStore>();
        // Stored under the store's own names and in its own encoding, since the real KeychainStore
        // reads it back here instead of the fake keys.
        items->items[{KeychainStore::standardService, KeychainStore::standardAccount}] =
            KeychainStore::encode({{Provider::openai, QStringLiteral("sk-1")}});
        items->held = true;
        // Passes only when the test says so, which keeps real time out of the outcome.
        auto deadline = std::make_shared<ManualDeadline>();
        MainDependencies deps = f.deps(std::make_shared<KeychainStore>(items));
        deps.keyDeadline = deadline;
        MainViewModel model(std::move(deps));
        model.setInput("I has a apple.");
        model.setModelId("gpt-5.4-mini");
        f.correctors->thenAnswer("I have an apple.", 1, 1);

        TaskHandle<void> run = spawn([&model] { return model.correct(); });
        // Both waits must have begun before one is ended, or the test would not show which of them
        // decided the run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return items->waiting() && deadline->waitStarted(); }, 5'000));
        EXPECT_TRUE(model.isReadingKey()) << "the window shows that the keyring is being read";
        EXPECT_FALSE(model.canCorrect());

        if (then == Then::keyArrives)
            items->release();
        else
            deadline->pass();
        runToCompletion(run.result());
        EXPECT_FALSE(model.isReadingKey());
        // Holds on both paths: a released read has finished, and one overtaken by the deadline
        // must not stay pending in the keyring.
        EXPECT_FALSE(items->waiting()) << "a read given up is cancelled";
        if (then == Then::keyArrives) {
            EXPECT_EQ(model.error(), std::nullopt);
            ASSERT_EQ(f.correctors->calls().size(), 1u);
            EXPECT_EQ(f.correctors->calls()[0].apiKey, "sk-1");
        } else {
            EXPECT_EQ(model.error(), model.strings().keyringNoAnswer) << "it says why it stopped";
            EXPECT_TRUE(f.correctors->calls().empty());
        }
        // Either ending frees the button again, so the user can retry after answering the unlock
        // prompt.
        EXPECT_TRUE(model.canCorrect());
    }
}

TEST(CorrectionRun, ATextOverTheLimitIsNotReadWholeForItsLanguage)
{
    // The corrector refuses it at once; detecting its language first took seconds over megabytes.
    RunFixture f;
    f.model->setModelId("gpt-5.4-mini");
    // Both texts are exactly one character over the limit; in the first that character is the only
    // one outside ASCII.
    for (const QString &text : {QString(Corrector::maxTextLength, u'a') + u'\u00e7', QString(Corrector::maxTextLength + 1, u'a')}) {
        f.model->setInput(text);
        EXPECT_EQ(f.model->requestLanguage(), std::nullopt);
    }
    // The scripted corrector answers a text of this length, so the request and the usage entry can
    // be inspected for a language.
    f.correctors->thenAnswer("a", 1, 1);
    f.run();
    ASSERT_EQ(f.correctors->calls().size(), 1u);
    EXPECT_EQ(f.correctors->calls()[0].input.language, std::nullopt);
    ASSERT_EQ(f.usage->entries.size(), 1u);
    EXPECT_EQ(f.usage->entries[0].language, std::nullopt) << "the history records no language it did not detect";

    // The limit itself is still allowed, so the comparison must not refuse a text of exactly
    // maxTextLength.
    f.model->setInput(QString(Corrector::maxTextLength, u'a'));
    EXPECT_NE(f.model->requestLanguage(), std::nullopt) << "up to the limit the language is detected";
}

TEST(CorrectionRun, BlankRulesAreAbsentMissingCountsAreZeroAndABackwardClockIsZero)
{
    RunFixture f;
    f.settings->storedRules = " \n ";
    f.usage->fails = true;
    f.model->setInput("Hello");
    // Scripted without token counts, which the run then shows as 0 and 0.
    f.correctors->thenAnswer("Hello.");
    f.clock = 5000;
    QCoro::Task<> run = f.model->correct();
    // The clock is set back by 1000 ms, and the run must show a duration of 0 rather than a
    // negative one.
    f.clock = 4000;
    runToCompletion(std::move(run));

    EXPECT_FALSE(f.correctors->calls()[0].input.customRules);
    EXPECT_EQ(f.model->lastRun(), (CorrectionRun{"gpt-5.4-mini", 0, 0, 0}));
    EXPECT_FALSE(f.model->error()) << "a failed usage write is not the user's problem";
}

TEST(CorrectionRun, AnAnswerAfterTheUserChangedInputAndModelBelongsToTheTextSent)
{
    RunFixture f;
    // Holds the answer back until resume(), so everything between the two happens while the run is
    // in flight.
    FakeCorrectors::Gate gate;
    f.correctors->then(gate);
    f.model->setInput("teh cat");
    f.model->setModelId("gpt-5.4-mini");
    QCoro::Task<> run = f.model->correct();
    // The run must have taken its text, model and style before they are changed below, otherwise
    // it would rightly send the new ones.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.model->isLoading(); }, 5000));

    f.model->setInput("something else entirely");
    f.model->setModelId("gpt-5.5");
    f.model->setStyle(WritingStyle::formal);
    // Finishes although the first run is still held at the gate, so the second call must return at
    // once instead of waiting for it.
    runToCompletion(f.model->correct()); // a second press during the run does nothing
    EXPECT_EQ(f.correctors->calls().size(), 1u);

    gate.resume(CorrectionOutput{"the cat", 10, 2});
    runToCompletion(std::move(run));

    ASSERT_TRUE(f.model->review());
    EXPECT_EQ(f.model->review()->original, "teh cat");
    EXPECT_EQ(f.model->review()->corrected, "the cat");
    EXPECT_EQ(f.model->lastRun()->modelId, "gpt-5.4-mini");
    EXPECT_EQ(f.usage->entries.at(0).model, "gpt-5.4-mini");
    // The style in force when the run started, not the formal one chosen during it.
    EXPECT_EQ(f.usage->entries.at(0).style, WritingStyle::grammar);
    EXPECT_EQ(f.model->input(), "something else entirely") << "the user's newer text is left alone";
}

TEST(CorrectionRun, ARunInFlightIsCancelledWhenTheModelGoesAway)
{
    RunFixture f;
    // Nobody keeps this gate to resume it, so the run can end only by being cancelled.
    f.correctors->then(FakeCorrectors::Gate());
    f.model->setInput("Hello");
    QCoro::Task<> run = f.model->correct();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.model->isLoading(); }, 5000)) << "the run reached the corrector";
    // The task outlives the model here. It must still finish, and without recording usage or
    // playing the completion sound.
    f.model.reset();
    runToCompletion(std::move(run));
    EXPECT_TRUE(f.usage->entries.empty());
    EXPECT_EQ(f.sound->played, std::vector{SoundEvent::processing});
}

// The keys replace those of the fixture, and the fallback is the id of the model expected to be
// offered, or nothing. The failure may be a CorrectionError with its retry kind or any other
// exception.
struct FailureCase {
    const char *name;
    QString failedModel;
    FakeCorrectors::Step failure;
    std::map<Provider, QString> keys;
    bool onDevice;
    QString message;
    std::optional<QString> fallback;
};

class RunFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RunFailure, ShowsTheMessageRecordsTheFailureAndMayOfferAFreeModel)
{
    const FailureCase &c = GetParam();
    RunFixture f;
    f.keys->keys = c.keys;
    f.settings->storedOnDevice = c.onDevice;
    f.onDevice->current = OnDeviceStatus::available();
    // The fixture loaded the model before the keys and the on-device setting were changed, so it
    // has to load them again.
    f.model->reload();
    // Shown so that its absence after the run proves that a run which starts drops the earlier
    // review.
    f.model->showReview(Review::make("a", "b"));
    f.model->setInput("Hello wrld");
    f.model->setModelId(c.failedModel);
    f.correctors->then(c.failure);
    f.run();

    EXPECT_EQ(f.model->error(), c.message);
    EXPECT_FALSE(f.model->review());
    EXPECT_FALSE(f.model->lastRun());
    EXPECT_FALSE(f.model->isLoading());
    // Compares ids only, turning an absent model into an absent id.
    EXPECT_EQ(f.model->fallbackModel() ? std::optional(f.model->fallbackModel()->id) : std::nullopt, c.fallback);
    EXPECT_EQ(f.sound->played, std::vector{SoundEvent::processing}) << "no sound for a failure";
    ASSERT_EQ(f.usage->entries.size(), 1u);
    const UsageEntry &entry = f.usage->entries[0];
    EXPECT_FALSE(entry.success);
    EXPECT_EQ(entry.error, c.message);
    EXPECT_EQ(entry.inputTokens, 0);
    EXPECT_EQ(entry.outputTokens, 0);
    // Absent rather than zero: no review was made, so there were no edits to count, while the
    // token counts are plain zeros.
    EXPECT_FALSE(entry.detectedEdits);
}

// Covers both the failing provider and the one with the free model, so in the cases that use it an
// offer depends on the kind of failure and the model that failed.
const std::map<Provider, QString> openAIAndOpenRouter{{Provider::openai, "sk"}, {Provider::openrouter, "or"}};

// Capacity and transient failures offer the free cloud model if its provider has a key; a rejected
// key or an ordinary exception offers nothing. With only an OpenAI key nothing is offered even
// though the on-device model is switched on, so that model does not stand in. Nor is there an
// offer when the free or the on-device model is the one that failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunFailure,
    ::testing::Values(
        FailureCase{"CapacityOffersTheFreeModel", "gpt-5.4", CorrectionError("Busy.", RetryKind::capacity), openAIAndOpenRouter,
                    false, "Busy.", "openrouter/free"},
        FailureCase{"TransientOffersTheFreeModel", "gpt-5.4", CorrectionError("Timed out.", RetryKind::transient),
                    openAIAndOpenRouter, true, "Timed out.", "openrouter/free"},
        FailureCase{"AuthenticationOffersNothing", "gpt-5.4", CorrectionError("Bad key.", RetryKind::authentication),
                    openAIAndOpenRouter, false, "Bad key.", std::nullopt},
        FailureCase{"NoFreeCloudModel", "gpt-5.4", CorrectionError("Busy.", RetryKind::capacity), {{Provider::openai, "sk"}}, true,
                    "Busy.", std::nullopt},
        FailureCase{"TheFreeModelItselfFailed", "openrouter/free", CorrectionError("Busy.", RetryKind::capacity),
                    openAIAndOpenRouter, true, "Busy.", std::nullopt},
        FailureCase{"TheOnDeviceModelFailed", "apple-on-device", CorrectionError("Busy.", RetryKind::transient),
                    openAIAndOpenRouter, true, "Busy.", std::nullopt},
        FailureCase{"AnotherErrorGivesItsDescription", "gpt-5.4",
                    std::make_exception_ptr(std::runtime_error("Socket closed.")), openAIAndOpenRouter, false, "Socket closed.",
                    std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CorrectionRun, RetryWithTheFallbackStoresItAndAFailingFallbackOffersNothingMore)
{
    RunFixture f;
    f.settings->storedModel = "gpt-5.4";
    f.model->reload();
    f.model->setInput("Hello wrld");
    // Used up in order: the first failure makes the offer, the second meets the retry.
    f.correctors->thenFail("Busy.", RetryKind::capacity).thenFail("Also busy.", RetryKind::capacity);
    f.run();
    ASSERT_TRUE(f.model->fallbackModel());

    QCoro::Task<> retry = f.model->retryWithFallbackModel();
    EXPECT_FALSE(f.model->fallbackModel()) << "the offer goes as soon as the retry starts";
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.model->isLoading(); }, 5000));
    runToCompletion(std::move(retry));
    // Returns without a run, which the count of two calls below confirms.
    runToCompletion(f.model->retryWithFallbackModel()); // a second press finds no offer

    EXPECT_EQ(f.model->modelId(), "openrouter/free");
    // The switch is lasting: the setting changes along with the model in use, although the retry
    // failed.
    EXPECT_EQ(f.settings->storedModel, "openrouter/free");
    ASSERT_EQ(f.correctors->calls().size(), 2u);
    EXPECT_EQ(f.correctors->calls()[1].provider, Provider::openrouter);
    EXPECT_EQ(f.correctors->calls()[1].apiKey, "or-test");
    EXPECT_EQ(f.model->error(), "Also busy.");
    // The second failure is again one of capacity, but the model that failed is now the free one
    // itself.
    EXPECT_FALSE(f.model->fallbackModel());
    EXPECT_EQ(f.usage->entries.size(), 2u);
}

TEST(CorrectionRun, TheOnDeviceModelRunsWithoutAKey)
{
    RunFixture f;
    // The setting and the availability below are both needed; with the setting off the guard stops
    // the run, as its case above shows.
    f.settings->storedOnDevice = true;
    f.onDevice->current = OnDeviceStatus::available();
    f.model->setInput("Hello");
    f.model->setModelId("apple-on-device");
    f.correctors->thenAnswer("Hello.");
    f.run();
    ASSERT_EQ(f.correctors->calls().size(), 1u);
    EXPECT_EQ(f.correctors->calls()[0].provider, Provider::apple);
    EXPECT_TRUE(f.correctors->calls()[0].apiKey.isEmpty());
    EXPECT_DOUBLE_EQ(f.model->estimatedCost(), 0);
}

// Typed text is the user's own until a copy or a correction keeps it, or the user clears it; a
// review shown from elsewhere holds another application's text.
TEST(CorrectionRun, TheEditorKnowsWhetherItHoldsTextOnlyTheUserHas)
{
    RunFixture f;
    MainViewModel &model = *f.model;
    EXPECT_FALSE(model.holdsUnkeptText());
    model.setInput("  \n");
    EXPECT_FALSE(model.holdsUnkeptText()) << "blank";
    model.setInput("I has a apple.");
    EXPECT_TRUE(model.holdsUnkeptText());

    f.correctors->then(std::make_exception_ptr(std::runtime_error("socket closed")));
    runToCompletion(model.correct());
    EXPECT_TRUE(model.holdsUnkeptText()) << "a failed run keeps nothing";
    f.correctors->thenAnswer("I have an apple.", 1, 1);
    runToCompletion(model.correct());
    ASSERT_TRUE(model.review());
    EXPECT_FALSE(model.holdsUnkeptText()) << "corrected";
    // Puts back the text that was sent, which counts as kept because a correction of it succeeded.
    model.restoreOriginal();
    EXPECT_FALSE(model.holdsUnkeptText()) << "still the corrected text";

    // Typing first makes the text unkept again, so the false that follows comes from the step
    // under test and is not left over. The copy and the clear below are set up the same way.
    model.setInput("I has a pear.");
    model.showReview(Review::make("teh cat", "the cat"));
    EXPECT_FALSE(model.holdsUnkeptText()) << "another application's text";
    model.setInput("teh cats");
    model.copyAccepted();
    EXPECT_FALSE(model.holdsUnkeptText()) << "copied";
    model.setInput("typed again");
    model.clear();
    EXPECT_FALSE(model.holdsUnkeptText()) << "cleared";
}

// A review's result, with the user's choices, is only in the editor until a copy or Replace Text
// keeps it; a review shown from elsewhere is the other application's until a choice changes.
TEST(CorrectionRun, TheEditorKnowsWhetherItHoldsACorrectionOnlyItHas)
{
    RunFixture f;
    MainViewModel &model = *f.model;
    model.showReview(Review::make("teh cat sat", "the cat sat."));
    EXPECT_FALSE(model.holdsUnkeptCorrection()) << "another application's text, corrected there";
    model.setAllEdits(false);
    EXPECT_FALSE(model.holdsUnkeptCorrection()) << "every edit rejected: the field shows the original";
    // All edits are off at this point, so this accepts a single one, and the result is neither the
    // original nor the correction the other application has.
    model.toggleEdit(model.review()->edits[0].id);
    EXPECT_TRUE(model.holdsUnkeptCorrection()) << "choices the other application has not";
    model.clear();
    EXPECT_FALSE(model.holdsUnkeptCorrection()) << "cleared";

    model.setInput("I has a apple and a pears.");
    f.correctors->thenAnswer("I have an apple and a pear.", 1, 1);
    runToCompletion(model.correct());
    ASSERT_TRUE(model.review());
    // With a single edit, toggling it would reject everything, which counts as nothing to lose,
    // and the checks after the copy would fail.
    ASSERT_GE(model.review()->edits.size(), 2u);
    EXPECT_TRUE(model.holdsUnkeptCorrection()) << "corrected, kept nowhere";
    model.setAllEdits(false);
    EXPECT_FALSE(model.holdsUnkeptCorrection()) << "every edit rejected: nothing to lose";
    model.restoreOriginal();
    EXPECT_FALSE(model.holdsUnkeptCorrection()) << "let go";

    // The restored original is the input again, so it can be corrected a second time without
    // typing.
    f.correctors->thenAnswer("I have an apple and a pear.", 1, 1);
    runToCompletion(model.correct());
    model.copyAccepted();
    EXPECT_FALSE(model.holdsUnkeptCorrection()) << "copied";
    model.toggleEdit(model.review()->edits[0].id);
    EXPECT_TRUE(model.holdsUnkeptCorrection()) << "a choice changed after the copy";
    // Undoing the change gives the copied result again, so the answer depends on the present
    // result and not on whether anything was touched since.
    model.toggleEdit(model.review()->edits[0].id);
    EXPECT_FALSE(model.holdsUnkeptCorrection()) << "back to the copied result";
    // Makes the correction unkept once more, so that replacing it has something to settle.
    model.toggleEdit(model.review()->edits[0].id);
    model.replaceInput();
    EXPECT_FALSE(model.holdsUnkeptCorrection()) << "replaced";
}

} // namespace

