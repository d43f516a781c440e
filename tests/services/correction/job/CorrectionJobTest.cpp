// One correction as both roads run it, over doubles of its members: whether the model can run and
// with which key, the request as sent, the outcome and its usage entry, the deadline and the
// cancellation, and the job going away while a correction runs.
#include "app/services/correction/CorrectionTimedOut.h"
#include "app/services/correction/job/CorrectionJob.h"
#include "core/async/RunToCompletion.h"
#include "core/correction/Corrector.h"
#include "core/correction/Models.h"
#include "tests/support/fakes/FakeAPIKeys.h"
#include "tests/support/fakes/FakeCorrectors.h"
#include "tests/support/fakes/FakeEditorServices.h"
#include "tests/support/fakes/ManualDeadline.h"

#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <stdexcept>

using namespace ww;
using namespace ww::test;

namespace {

using Kind = ModelAccess::Kind;

// A key store behind an unlock prompt nobody answers: it gives unreadable once the look-up is
// cancelled, as the store promises.
class PromptNobodyAnswers final : public APIKeyReading {
public:
    QCoro::Task<APIKeyLookup> apiKey(Provider, CancellationToken cancel) override
    {
        try {
            co_await untilCancelled(cancel);
        } catch (const OperationCancelled &) {
        }
        co_return APIKeyLookup::unreadable();
    }
};

class CorrectionJobTest : public testing::Test {
protected:
    // What a run leaves to end on the event loop (the deadline's wait it let go) ends before the
    // fakes it holds go, as the program's own loop would end it.
    void TearDown() override
    {
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
    }

    CorrectionJob::Services services()
    {
        return {.correctors = correctors,
                .keys = keys,
                .settings = settings,
                .onDevice = onDevice,
                .usage = usage,
                .now = [times = times] {
                    const double now = times->front();
                    if (times->size() > 1)
                        times->pop_front();
                    return now;
                }};
    }
    CorrectionJob job() { return CorrectionJob(services()); }

    static ModelInfo model(QStringView id) { return *Models::model(id); }
    static CorrectionJob::Request request(QString text = QStringLiteral("Teh cat sat on the mat."))
    {
        return {.model = model(u"gpt-5.4-mini"), .key = QStringLiteral("sk-openai"), .text = std::move(text),
                .style = WritingStyle::formal, .language = std::nullopt};
    }
    // The entry every outcome of `request()` starts from, at the clock's first reading.
    static UsageEntry entryOfRequest()
    {
        UsageEntry entry;
        entry.timestamp = 1000;
        entry.provider = Provider::openai;
        entry.model = QStringLiteral("gpt-5.4-mini");
        entry.style = WritingStyle::formal;
        entry.language = DetectedLanguage::en;
        return entry;
    }

    std::shared_ptr<FakeCorrectors> correctors = std::make_shared<FakeCorrectors>();
    std::shared_ptr<FakeAPIKeys> keys = std::make_shared<FakeAPIKeys>();
    std::shared_ptr<FakeMainSettings> settings = std::make_shared<FakeMainSettings>();
    std::shared_ptr<FakeOnDevice> onDevice = std::make_shared<FakeOnDevice>();
    std::shared_ptr<FakeUsage> usage = std::make_shared<FakeUsage>();
    // The clock's readings in milliseconds, one a call; the last one stays.
    std::shared_ptr<std::deque<double>> times = std::make_shared<std::deque<double>>(std::deque<double>{1000, 1250});
};

// --- Access ---

struct AccessCase {
    const char *name;
    QStringView model;
    std::map<Provider, QString> keys;
    bool keyringUnreadable;
    bool onDeviceSwitchedOn;
    bool onDeviceReady;
    Kind kind;
    QString key;
    std::vector<Provider> lookups;
};

void PrintTo(const AccessCase &c, std::ostream *out) { *out << c.name; }

const AccessCase accessCases[] = {
    {"keyStored", u"gpt-5.4-mini", {{Provider::openai, "sk-o"}}, false, false, false, Kind::ready, "sk-o",
     {Provider::openai}},
    {"onlyAnotherProvidersKey", u"claude-haiku-5-5", {{Provider::openai, "sk-o"}}, false, false, false,
     Kind::keyMissing, "", {Provider::anthropic}},
    {"noKeyAtAll", u"ministral-3b-2512", {}, false, false, false, Kind::keyMissing, "", {Provider::mistral}},
    {"keyringUnreadable", u"gpt-5.4-mini", {{Provider::openai, "sk-o"}}, true, false, false,
     Kind::keychainUnreadable, "", {Provider::openai}},
    {"onDeviceReady", u"apple-on-device", {}, true, true, true, Kind::ready, "", {}},
    {"onDeviceSwitchedOff", u"apple-on-device", {}, false, false, true, Kind::onDeviceUnavailable, "", {}},
    {"onDeviceNotReadyHere", u"apple-on-device", {}, false, true, false, Kind::onDeviceUnavailable, "", {}},
};

// Each case with and without a deadline.
class CorrectionJobAccess : public CorrectionJobTest,
                            public testing::WithParamInterface<std::tuple<AccessCase, bool>> {};

TEST_P(CorrectionJobAccess, TellsWhetherTheModelCanRunAndWithWhichKey)
{
    const auto &[c, withDeadline] = GetParam();
    keys->keys = c.keys;
    keys->unreadable = c.keyringUnreadable;
    settings->storedOnDevice = c.onDeviceSwitchedOn;
    if (c.onDeviceReady)
        onDevice->current = OnDeviceStatus::available();
    auto deadline = withDeadline ? std::make_shared<ManualDeadline>() : nullptr;

    const ModelAccess access = runToCompletion(job().access(model(c.model), deadline, {}));

    EXPECT_EQ(access.kind, c.kind);
    EXPECT_EQ(access.key, c.key);
    EXPECT_EQ(keys->lookups, c.lookups) << "the on-device model never asks the key store";
    // Why and where, only for a server that cannot be used: switched off says no more.
    const bool serverUnusable = c.kind == Kind::onDeviceUnavailable && c.onDeviceSwitchedOn;
    EXPECT_EQ(access.onDeviceReason, serverUnusable ? onDevice->current.unavailableReason() : std::nullopt);
    EXPECT_EQ(access.serverAddress, serverUnusable ? onDevice->address() : QString());
}

INSTANTIATE_TEST_SUITE_P(Cases, CorrectionJobAccess, testing::Combine(testing::ValuesIn(accessCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<AccessCase, bool>> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithDeadline" : "WithoutDeadline");
                         });

// Waits until `done` holds, letting the event loop run.
void waitUntil(const std::function<bool()> &done)
{
    ASSERT_TRUE(QTest::qWaitFor(done, 5000)) << "the awaited moment did not come";
}

TEST_F(CorrectionJobTest, AKeyStoreSilentPastTheDeadlineCountsAsUnreadable)
{
    keys->neverAnswers = true;
    auto deadline = std::make_shared<ManualDeadline>();
    QCoro::Task<ModelAccess> access = job().access(model(u"gpt-5.4-mini"), deadline, {});
    waitUntil([&] { return deadline->waitStarted() && !keys->lookups.empty(); });
    deadline->pass();
    EXPECT_EQ(runToCompletion(std::move(access)).kind, Kind::keychainUnreadable);
}

TEST_F(CorrectionJobTest, ALookUpCancelledEndsAsCancelledNeverAsAMissingOrUnreadableKey)
{
    struct Case {
        const char *name;
        bool withDeadline;
        bool storeAnswers; // false: it waits for the cancellation
    };
    for (const Case c : {Case{"answeredWithoutDeadline", false, true}, Case{"answeredWithDeadline", true, true},
                         Case{"waitingWithoutDeadline", false, false}, Case{"waitingWithDeadline", true, false}}) {
        SCOPED_TRACE(c.name);
        keys->keys = {{Provider::openai, QStringLiteral("sk-o")}};
        CorrectionJob::Services parts = services();
        if (!c.storeAnswers)
            parts.keys = std::make_shared<PromptNobodyAnswers>();
        const CorrectionJob job(parts);
        CancellationSource cancel;
        if (c.storeAnswers)
            cancel.cancel(); // the key is there, but the caller has already gone
        auto deadline = c.withDeadline ? std::make_shared<ManualDeadline>() : nullptr;

        QCoro::Task<ModelAccess> access = job.access(model(u"gpt-5.4-mini"), deadline, cancel.token());
        QCoreApplication::processEvents();
        cancel.cancel();
        const ModelAccess result = runToCompletion(std::move(access));
        EXPECT_EQ(result.kind, Kind::cancelled);
        EXPECT_EQ(result.key, QString()) << "no key leaves a cancelled look-up";
    }
}

// --- The request ---

TEST_F(CorrectionJobTest, TheTextGoesAsTheRoadTookItWithTheStoredRulesTrimmed)
{
    struct Case {
        QString storedRules;
        std::optional<QString> sent;
    };
    for (const Case &c : {Case{"", std::nullopt}, Case{" \n\t\u2003", std::nullopt},
                          Case{"  Use British spelling.\n", "Use British spelling."},
                          Case{"Keep  two  spaces", "Keep  two  spaces"}}) {
        SCOPED_TRACE(c.storedRules.toStdString());
        settings->storedRules = c.storedRules;
        correctors->thenAnswer(QStringLiteral("The cat sat."));
        const int before = static_cast<int>(correctors->calls().size());

        runToCompletion(job().run(request(QStringLiteral("  teh cat sat\n")), nullptr, {}));

        ASSERT_EQ(correctors->calls().size(), before + 1u);
        const FakeCorrectors::Call &call = correctors->calls().back();
        EXPECT_EQ(call.input.text, "  teh cat sat\n") << "never trimmed";
        EXPECT_EQ(call.input.style, WritingStyle::formal);
        EXPECT_EQ(call.input.customRules, c.sent);
        EXPECT_EQ(call.model.id, "gpt-5.4-mini");
        EXPECT_EQ(call.provider, Provider::openai);
        EXPECT_EQ(call.apiKey, "sk-openai");
    }
}

TEST_F(CorrectionJobTest, ALanguageGivenIsSentAndOtherwiseTheDetectorsGuessIsOnlyRecorded)
{
    const QString english = QStringLiteral("The cat and the dog sat on the mat with their owner. ");
    const QString fullLength =
        english.repeated(Corrector::maxTextLength / english.size() + 1).left(Corrector::maxTextLength);
    struct Case {
        const char *name;
        QString text;
        std::optional<DetectedLanguage> given;
        std::optional<DetectedLanguage> recorded;
    };
    for (const Case &c : {
             Case{"given", english, DetectedLanguage::de, DetectedLanguage::de},
             Case{"guessed", english, std::nullopt, DetectedLanguage::en},
             Case{"guessedAtTheLengthLimit", fullLength, std::nullopt, DetectedLanguage::en},
             // Refused by the corrector's first check: nothing reads it whole before.
             Case{"tooLongToGuess", fullLength + u'x', std::nullopt, std::nullopt},
             Case{"tooLongButGiven", fullLength + u'x', DetectedLanguage::fr, DetectedLanguage::fr},
         }) {
        SCOPED_TRACE(c.name);
        correctors->thenFail(QStringLiteral("The text is too long."), RetryKind::invalidRequest);
        CorrectionJob::Request sent = request(c.text);
        sent.language = c.given;

        const CorrectionJob::Outcome outcome = runToCompletion(job().run(sent, nullptr, {}));

        EXPECT_EQ(correctors->calls().back().input.language, c.given);
        EXPECT_EQ(outcome.entry.language, c.recorded);
        EXPECT_EQ(outcome.failureMessage(), "The text is too long.") << "the corrector was asked all the same";
    }
}

// --- The outcome ---

TEST_F(CorrectionJobTest, ACorrectionThatAnswersGivesItsOutputAndASuccessEntry)
{
    struct Case {
        const char *name;
        std::optional<std::int64_t> inputTokens;
        std::optional<std::int64_t> outputTokens;
    };
    for (const Case &c : {Case{"counted", 412, 96}, Case{"uncounted", std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        *times = {1000, 1250};
        correctors->thenAnswer(QStringLiteral("The cat sat on the mat."), c.inputTokens, c.outputTokens);

        const CorrectionJob::Outcome outcome = runToCompletion(job().run(request(), nullptr, {}));

        ASSERT_TRUE(outcome.output);
        EXPECT_EQ(*outcome.output, (CorrectionOutput{"The cat sat on the mat.", c.inputTokens, c.outputTokens}));
        EXPECT_FALSE(outcome.failure);
        UsageEntry expected = entryOfRequest();
        expected.success = true;
        expected.durationMs = 250;
        expected.inputTokens = c.inputTokens; // absent where the provider reported none
        expected.outputTokens = c.outputTokens;
        EXPECT_EQ(outcome.entry, expected) << "no edit counts before the road's review";
        EXPECT_EQ(outcome.durationMs(), 250);
        EXPECT_EQ(outcome.failureMessage(), QString());

        expected.detectedEdits = 3;
        expected.acceptedEdits = 3;
        EXPECT_EQ(outcome.succeeded(3), expected);
    }
}

enum class Ending { scripted, deadlinePasses, callerCancels };

struct FailureCase {
    const char *name;
    Ending ending;
    std::optional<FakeCorrectors::Step> step; // scripted; otherwise an answer that never comes
    QString message;
    std::function<bool(const std::exception_ptr &)> isExpected;
};

void PrintTo(const FailureCase &c, std::ostream *out) { *out << c.name; }

template <typename Error>
bool holds(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error &) {
        return true;
    } catch (...) {
        return false;
    }
}

const FailureCase failureCases[] = {
    {"engineError", Ending::scripted, CorrectionError("The model is overloaded right now.", RetryKind::capacity),
     "The model is overloaded right now.", holds<CorrectionError>},
    {"otherError", Ending::scripted, std::make_exception_ptr(std::runtime_error("connection reset")),
     "connection reset", holds<std::runtime_error>},
    {"notAnException", Ending::scripted, std::make_exception_ptr(42), "Unknown error.", holds<int>},
    {"deadlinePassed", Ending::deadlinePasses, std::nullopt, "The correction took too long and was stopped.",
     holds<CorrectionTimedOut>},
    {"cancelledByTheCaller", Ending::callerCancels, std::nullopt, "operation cancelled", holds<OperationCancelled>},
};

class CorrectionJobFailure : public CorrectionJobTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(CorrectionJobFailure, GivesTheErrorAndAFailureEntryWithItsMessage)
{
    const FailureCase &c = GetParam();
    *times = {1000, 61000.4};
    correctors->then(c.step.value_or(FakeCorrectors::Gate()));
    auto deadline = c.ending == Ending::deadlinePasses ? std::make_shared<ManualDeadline>() : nullptr;
    CancellationSource cancel;

    QCoro::Task<CorrectionJob::Outcome> run = job().run(request(), deadline, cancel.token());
    waitUntil([&] { return !correctors->calls().empty(); });
    if (deadline)
        deadline->pass();
    if (c.ending == Ending::callerCancels)
        cancel.cancel();
    const CorrectionJob::Outcome outcome = runToCompletion(std::move(run));

    EXPECT_FALSE(outcome.output);
    ASSERT_TRUE(outcome.failure);
    EXPECT_TRUE(c.isExpected(outcome.failure));
    UsageEntry expected = entryOfRequest();
    expected.durationMs = 60000;
    expected.inputTokens = 0; // present, not absent
    expected.outputTokens = 0;
    expected.error = c.message;
    EXPECT_EQ(outcome.entry, expected);
    EXPECT_EQ(outcome.failureMessage(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorrectionJobFailure, testing::ValuesIn(failureCases),
                         [](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST_F(CorrectionJobTest, TheDurationIsTheCorrectionsOwnRoundedAndNeverNegative)
{
    struct Case {
        double start;
        double end;
        std::int64_t durationMs;
    };
    for (const Case c : {Case{1000, 1234.4, 234}, Case{1000, 1234.5, 235}, Case{1000.5, 1000.5, 0},
                         Case{1000, 400, 0} /* the clock was set back */}) {
        SCOPED_TRACE(c.end);
        for (const bool fails : {false, true}) {
            *times = {c.start, c.end};
            if (fails)
                correctors->thenFail(QStringLiteral("Unauthorized"), RetryKind::authentication);
            else
                correctors->thenAnswer(QStringLiteral("The cat sat."));
            const CorrectionJob::Outcome outcome = runToCompletion(job().run(request(), nullptr, {}));
            EXPECT_EQ(outcome.entry.timestamp, c.start);
            EXPECT_EQ(outcome.durationMs(), c.durationMs) << (fails ? "failed" : "answered");
        }
    }
}

TEST_F(CorrectionJobTest, ACorrectionWithinItsDeadlineLetsTheDeadlineGo)
{
    FakeCorrectors::Gate gate;
    correctors->then(gate);
    auto deadline = std::make_shared<ManualDeadline>();

    QCoro::Task<CorrectionJob::Outcome> run = job().run(request(), deadline, {});
    waitUntil([&] { return !correctors->calls().empty() && deadline->waitStarted(); });
    gate.resume(CorrectionOutput{QStringLiteral("The cat sat."), 1, 2});
    const CorrectionJob::Outcome outcome = runToCompletion(std::move(run));

    ASSERT_TRUE(outcome.output);
    EXPECT_EQ(outcome.output->text, "The cat sat.");
    waitUntil([&] { return deadline->ending() == ManualDeadline::Ending::cancelled; });
}

TEST_F(CorrectionJobTest, ARunGoesOnWhenTheJobAndTheRoadAreGone)
{
    FakeCorrectors::Gate gate;
    correctors->then(gate);
    auto job = std::make_unique<CorrectionJob>(services());
    QCoro::Task<CorrectionJob::Outcome> run = job->run(request(), nullptr, {});
    waitUntil([&] { return !correctors->calls().empty(); });

    job.reset();
    const std::weak_ptr<FakeMainSettings> settingsLeft = settings;
    settings.reset();
    usage.reset();
    keys.reset();
    EXPECT_FALSE(settingsLeft.expired()) << "the run holds its own copy of the services";
    gate.resume(CorrectionOutput{QStringLiteral("The cat sat."), std::nullopt, std::nullopt});
    const CorrectionJob::Outcome outcome = runToCompletion(std::move(run));

    ASSERT_TRUE(outcome.output);
    EXPECT_TRUE(outcome.entry.success);
    EXPECT_TRUE(settingsLeft.expired()) << "and lets it go when it ends";
}

// --- The usage entry ---

TEST_F(CorrectionJobTest, RecordingIsAttemptedOnceAndAFailingHistoryIsDropped)
{
    UsageEntry entry = entryOfRequest();
    entry.success = true;
    for (const bool historyFails : {false, true}) {
        SCOPED_TRACE(historyFails);
        usage->entries.clear();
        usage->fails = historyFails;
        EXPECT_NO_THROW(job().record(entry));
        EXPECT_EQ(usage->entries, historyFails ? std::vector<UsageEntry>{} : std::vector<UsageEntry>{entry});
    }
}

} // namespace
