#include "core/text/CodeProtection.h"
#include "core/correction/Corrector.h"
#include "core/correction/Models.h"
#include "core/correction/Prompts.h"
#include "core/async/RunToCompletion.h"
#include "tests/support/fakes/ScriptedProvider.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ww;
using ww::test::ScriptedProvider;

namespace {

const QString kWarning = QStringLiteral(
    "\nYour previous response altered a protected code marker. Output every WORDWARDEN_CODE marker exactly as received.");

QString m0() { return CodeProtection::marker(0); }

CorrectionInput inputOf(QString text) { return CorrectionInput{std::move(text), WritingStyle::grammar, std::nullopt, std::nullopt}; }

ProviderResponse answer(QString text, std::int64_t inputTokens, std::int64_t outputTokens, QString requestId)
{
    return ProviderResponse{std::move(text), inputTokens, outputTokens, inputTokens + outputTokens, QStringLiteral("stop"),
                            std::move(requestId)};
}

CorrectionError transient(const char *message) { return CorrectionError(QString::fromUtf8(message), RetryKind::transient); }

class CorrectorTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>(Provider::openai);

    CorrectionResult correct(CorrectionInput input, QStringView modelId = u"gpt-5.4-mini", CancellationToken cancel = {})
    {
        const std::optional<ModelInfo> model = Models::model(modelId);
        EXPECT_TRUE(model.has_value());
        const Corrector corrector(provider, PromptStrategy::defaultStrategy());
        return runToCompletion(corrector.correct(std::move(input), *model, std::move(cancel)));
    }

    CorrectionError failure(CorrectionInput input, QStringView modelId = u"gpt-5.4-mini", CancellationToken cancel = {})
    {
        try {
            const CorrectionResult result = correct(std::move(input), modelId, std::move(cancel));
            ADD_FAILURE() << "corrected to: " << result.text.toStdString();
        } catch (const CorrectionError &error) {
            return error;
        }
        return CorrectionError(QString(), RetryKind::unknown);
    }

    void expectFailure(CorrectionInput input, const char *message, RetryKind kind, std::size_t requests,
                       CancellationToken cancel = {})
    {
        const CorrectionError error = failure(std::move(input), u"gpt-5.4-mini", std::move(cancel));
        EXPECT_EQ(error.message(), QString::fromUtf8(message));
        EXPECT_EQ(error.retryKind(), kind);
        EXPECT_EQ(provider->requests().size(), requests);
        EXPECT_EQ(provider->remainingSteps(), 0u);
    }
};

} // namespace

TEST_F(CorrectorTest, InputChecksRunInOrderBeforeAnyRequest)
{
    const QString pair = QString::fromUtf8("\U0001F62D");
    struct Case {
        const char *name;
        Provider providerKind;
        QString text;
        const char *message;
    };
    const Case cases[] = {
        {"model of another provider, empty text", Provider::mistral, QString(), "The selected model is unavailable for this provider."},
        {"only white space", Provider::openai, QString::fromUtf8(" \n\t\u00A0\u2028\r\n\u0085\u3000"), "Text is required"},
        {"blank and too long", Provider::openai, QString(100'001, u' '), "Text is required"},
        {"one unit too long", Provider::openai, QString(100'001, u'a'), "Text is too long. Limit corrections to 100,000 characters."},
        {"a pair counts two", Provider::openai, QString(99'999, u'a') + pair, "Text is too long. Limit corrections to 100,000 characters."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        provider = std::make_shared<ScriptedProvider>(c.providerKind);
        expectFailure(inputOf(c.text), c.message, RetryKind::invalidRequest, 0);
    }
}

TEST_F(CorrectorTest, TextAtTheLimitIsSent)
{
    const QString text = QString(99'998, u'a') + QString::fromUtf8("\U0001F62D");
    ASSERT_EQ(text.size(), 100'000);
    provider->thenAnswer(text);
    EXPECT_EQ(correct(inputOf(text)).text, text);
    ASSERT_EQ(provider->requests().size(), 1u);
    EXPECT_EQ(provider->requests()[0].user, QStringLiteral("<text_to_correct>\n") + text + QStringLiteral("\n</text_to_correct>"));
}

TEST_F(CorrectorTest, SendsThePromptsOfTheProtectedTextAndRestoresTheAnswer)
{
    const CorrectionInput input{QStringLiteral("  teh `make all` cat\n"), WritingStyle::formal, QStringLiteral(" Be kind. "),
                                DetectedLanguage::de};
    provider->then(answer(QStringLiteral("\n\"The ") + m0() + QStringLiteral(" cat.\"\n"), 40, 7, QStringLiteral("req-1")));

    const CorrectionResult result = correct(input);
    EXPECT_EQ(result, (CorrectionResult{QStringLiteral("The `make all` cat."), {40, 7, 47}, QStringLiteral("stop"), QStringLiteral("req-1")}));
    ASSERT_EQ(provider->requests().size(), 1u);
    const ScriptedProvider::Request &request = provider->requests()[0];
    EXPECT_EQ(request.system, Prompts::system(WritingStyle::formal, QStringLiteral(" Be kind. "), DetectedLanguage::de));
    EXPECT_EQ(request.user, QStringLiteral("<text_to_correct>\n  teh ") + m0() + QStringLiteral(" cat\n\n</text_to_correct>"));
    EXPECT_EQ(request.model, QStringLiteral("gpt-5.4-mini"));
    EXPECT_EQ(request.maxTokens, 8192);
    EXPECT_EQ(request.temperature, std::nullopt);
}

TEST_F(CorrectorTest, TemperatureIsZeroOnlyForModelsThatTakeOne)
{
    struct Case {
        const char16_t *model;
        Provider kind;
        std::optional<double> temperature;
    };
    const Case cases[] = {
        {u"gpt-5.4-mini", Provider::openai, std::nullopt},
        {u"ministral-8b-2512", Provider::mistral, 0.0},
        {u"claude-sonnet-5-5", Provider::anthropic, std::nullopt},
        {u"claude-haiku-4-5-20251001", Provider::anthropic, 0.0},
        {u"openrouter/free", Provider::openrouter, 0.0},
        {u"apple-on-device", Provider::apple, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.model).toStdString());
        provider = std::make_shared<ScriptedProvider>(c.kind);
        provider->thenAnswer(QStringLiteral("Fine."));
        correct(inputOf(QStringLiteral("fine")), c.model);
        ASSERT_EQ(provider->requests().size(), 1u);
        EXPECT_EQ(provider->requests()[0].temperature, c.temperature);
        EXPECT_EQ(provider->requests()[0].model, QString::fromUtf16(c.model));
    }
}

TEST_F(CorrectorTest, OnlyATransientFailureIsResentOnceAtOnce)
{
    struct Case {
        const char *name;
        std::vector<ScriptedProvider::Step> script;
        std::optional<CorrectionError> error; // none: the correction succeeds
    };
    const CorrectionError capacity(QStringLiteral("Request failed (HTTP 429): slow down"), RetryKind::capacity);
    const CorrectionError refused(QStringLiteral("Request failed (HTTP 401)."), RetryKind::authentication);
    const CorrectionError invalid(QStringLiteral("Request failed (HTTP 400)."), RetryKind::invalidRequest);
    const CorrectionError unknown(QStringLiteral("The provider returned an unreadable response."), RetryKind::unknown);
    const Case cases[] = {
        {"transient, then an answer", {transient("Request failed (HTTP 503)."), answer(QStringLiteral("Fine."), 1, 1, {})}, std::nullopt},
        {"transient twice", {transient("first 503"), transient("second 503")}, transient("second 503")},
        {"transient, then capacity", {transient("first 503"), capacity}, capacity},
        {"capacity", {capacity}, capacity},
        {"authentication", {refused}, refused},
        {"invalid request", {invalid}, invalid},
        {"unknown", {unknown}, unknown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        provider = std::make_shared<ScriptedProvider>(Provider::openai);
        for (const ScriptedProvider::Step &step : c.script)
            provider->then(step);
        if (c.error) {
            const CorrectionError error = failure(inputOf(QStringLiteral("fine")));
            EXPECT_EQ(error, *c.error);
        } else {
            EXPECT_EQ(correct(inputOf(QStringLiteral("fine"))).text, QStringLiteral("Fine."));
        }
        ASSERT_EQ(provider->requests().size(), c.script.size());
        EXPECT_EQ(provider->requests().back().system, provider->requests().front().system);
        EXPECT_EQ(provider->requests().back().user, provider->requests().front().user);
    }
}

TEST_F(CorrectorTest, FinishReasonsThatCutOffOrRefuseFailTheAnswer)
{
    struct Case {
        std::optional<QString> reason;
        const char *message; // none: passes
        RetryKind kind;
    };
    const Case cases[] = {
        {QStringLiteral("length"), "The model response was cut off. No correction was applied.", RetryKind::transient},
        {QStringLiteral("max_tokens"), "The model response was cut off. No correction was applied.", RetryKind::transient},
        {QStringLiteral("model_context_window_exceeded"), "The model response was cut off. No correction was applied.", RetryKind::transient},
        {QStringLiteral("refusal"), "The model declined to correct this text.", RetryKind::invalidRequest},
        {QStringLiteral("content_filter"), "The model declined to correct this text.", RetryKind::invalidRequest},
        {QStringLiteral("Length"), nullptr, RetryKind::unknown},
        {QStringLiteral("stop"), nullptr, RetryKind::unknown},
        {QStringLiteral("end_turn"), nullptr, RetryKind::unknown},
        {std::nullopt, nullptr, RetryKind::unknown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason.value_or(QStringLiteral("(none)")).toStdString());
        provider = std::make_shared<ScriptedProvider>(Provider::openai);
        provider->thenAnswer(QStringLiteral("Complete sentence."), c.reason);
        if (c.message) {
            expectFailure(inputOf(QStringLiteral("complete sentence")), c.message, c.kind, 1);
        } else {
            const CorrectionResult result = correct(inputOf(QStringLiteral("complete sentence")));
            EXPECT_EQ(result.text, QStringLiteral("Complete sentence."));
            EXPECT_EQ(result.finishReason, c.reason);
        }
    }
}

TEST_F(CorrectorTest, DamagedMarkerLeadsToOneSecondAskWithTheWarning)
{
    provider->then(answer(QStringLiteral("Run now."), 30, 3, QStringLiteral("req-1")));
    provider->then(answer(QStringLiteral("Run ") + m0() + QStringLiteral(" now."), 31, 4, QStringLiteral("req-2")));

    const CorrectionResult result = correct(inputOf(QStringLiteral("run `make` now")));
    // Only the last answer counts.
    EXPECT_EQ(result, (CorrectionResult{QStringLiteral("Run `make` now."), {31, 4, 35}, QStringLiteral("stop"), QStringLiteral("req-2")}));
    ASSERT_EQ(provider->requests().size(), 2u);
    EXPECT_EQ(provider->requests()[1].system, provider->requests()[0].system + kWarning);
    EXPECT_TRUE(provider->requests()[1].system.endsWith(kWarning));
    EXPECT_EQ(provider->requests()[1].user, provider->requests()[0].user);
}

TEST_F(CorrectorTest, SecondDamagedAnswerFailsAfterAtMostFourRequests)
{
    struct Case {
        const char *name;
        QString text;
        std::vector<ScriptedProvider::Step> script;
        CorrectionError error;
    };
    const CorrectionError lost(QStringLiteral("The model could not preserve protected code. No correction was applied."),
                               RetryKind::transient);
    const ProviderResponse dropped = answer(QStringLiteral("Run now."), 1, 1, {});
    const ProviderResponse invented = answer(QStringLiteral("Run `now`."), 1, 1, {});
    const Case cases[] = {
        {"marker dropped twice", QStringLiteral("run `make` now"), {dropped, dropped}, lost},
        {"code invented in a text without code", QStringLiteral("run now"), {invented, invented}, lost},
        {"both asks resent", QStringLiteral("run `make` now"), {transient("503"), dropped, transient("503"), dropped}, lost},
        {"second ask fails twice", QStringLiteral("run `make` now"), {dropped, transient("a"), transient("b")}, transient("b")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        provider = std::make_shared<ScriptedProvider>(Provider::openai);
        for (const ScriptedProvider::Step &step : c.script)
            provider->then(step);
        EXPECT_EQ(failure(inputOf(c.text)), c.error);
        const std::vector<ScriptedProvider::Request> &requests = provider->requests();
        ASSERT_EQ(requests.size(), c.script.size());
        EXPECT_FALSE(requests.front().system.endsWith(kWarning));
        EXPECT_TRUE(requests.back().system.endsWith(kWarning));
    }
}

TEST_F(CorrectorTest, CancellationIsAlwaysReportedAsCancelled)
{
    struct Case {
        const char *name;
        std::vector<ScriptedProvider::Step> script;
        bool cancelBefore;    // the token is cancelled before the correction starts
        bool cancelOnRequest; // the first request cancels the token
        std::size_t requests;
    };
    const Case cases[] = {
        {"cancelled before", {}, true, false, 0},
        {"provider reports cancellation", {std::make_exception_ptr(OperationCancelled())}, false, false, 1},
        {"cancelled while the request runs", {ScriptedProvider::Hang{}}, false, false, 1},
        {"transient failure after cancelling is not resent", {transient("503")}, false, true, 1},
        {"no second ask after cancelling", {answer(QStringLiteral("Run now."), 1, 1, {})}, false, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        provider = std::make_shared<ScriptedProvider>(Provider::openai);
        for (const ScriptedProvider::Step &step : c.script)
            provider->then(step);
        CancellationSource source;
        if (c.cancelBefore)
            source.cancel();
        if (c.cancelOnRequest)
            provider->onRequest = [&source](const ScriptedProvider::Request &) { source.cancel(); };
        QObject timerContext; // drops the timer with this case
        QTimer::singleShot(50, &timerContext, [&source] { source.cancel(); });
        expectFailure(inputOf(QStringLiteral("run `make` now")), "Correction cancelled.", RetryKind::unknown, c.requests,
                      source.token());
    }
}

TEST_F(CorrectorTest, ProviderCancellationMessageIsNotResent)
{
    provider->thenFail(QStringLiteral("Correction cancelled."), RetryKind::unknown);
    expectFailure(inputOf(QStringLiteral("fine")), "Correction cancelled.", RetryKind::unknown, 1);
}

TEST_F(CorrectorTest, OtherErrorsPassThroughUnchanged)
{
    provider->then(std::make_exception_ptr(std::runtime_error("body could not be serialised")));
    EXPECT_THROW(correct(inputOf(QStringLiteral("fine"))), std::runtime_error);
    EXPECT_EQ(provider->requests().size(), 1u);
}

TEST_F(CorrectorTest, BadAnswersEndInTheirMessageOrAsTheCleanerLeavesThem)
{
    const QString megabyte = QStringLiteral("Word ").repeated(200'000).trimmed();
    struct Case {
        const char *name;
        QString text;
        QString answer;
        const char *message; // none: the answer is the result
        QString result;
        std::size_t requests;
    };
    const char *empty = "The model returned an empty correction.";
    const char *lost = "The model could not preserve protected code. No correction was applied.";
    const char *tooLong = "The model returned a response far longer than the text. No correction was applied.";
    // "word" may come back as up to 4 x 4 + 1000 units, wrapper and white space included.
    const QString longestTaken = QStringLiteral("Word ").repeated(202) + QStringLiteral("Words.");
    ASSERT_EQ(longestTaken.size(), Corrector::maxAnswerLength(4));
    const Case cases[] = {
        {"empty", QStringLiteral("fine"), QString(), empty, {}, 1},
        {"only white space", QStringLiteral("fine"), QString::fromUtf8(" \n\t\u2028 "), empty, {}, 1},
        {"a megabyte", QStringLiteral("word"), QStringLiteral("\n") + megabyte + QStringLiteral("\n"), tooLong, {}, 1},
        {"a megabyte of markers", QStringLiteral("use `x`"), m0().repeated(1'000'000 / m0().size()), tooLong, {}, 1},
        {"the longest answer taken", QStringLiteral("word"), longestTaken, nullptr, longestTaken, 1},
        {"one unit longer", QStringLiteral("word"), longestTaken + QLatin1Char(' '), tooLong, {}, 1},
        {"four times the longest text", megabyte.left(Corrector::maxTextLength), megabyte.left(400'000), nullptr,
         megabyte.left(399'999), 1},
        {"markers of a text without code", QStringLiteral("use x"), m0() + CodeProtection::marker(7), lost, {}, 2},
        {"only a fence", QStringLiteral("fine"), QStringLiteral("```"), lost, {}, 2},
        {"only an empty fenced block", QStringLiteral("fine"), QStringLiteral("```\n```"), lost, {}, 2},
        {"only quotes", QStringLiteral("fine"), QStringLiteral("\"\""), empty, {}, 1},
        {"only blank quotes", QStringLiteral("fine"), QStringLiteral("\" \""), empty, {}, 1},
        {"only the tags", QStringLiteral("fine"), QStringLiteral("<text_to_correct>\n</text_to_correct>"), empty, {}, 1},
        {"only the two tags together", QStringLiteral("fine"), QStringLiteral("<text_to_correct></text_to_correct>"), empty, {}, 1},
        {"only a closing tag", QStringLiteral("fine"), QStringLiteral("</text_to_correct>"), empty, {}, 1},
        // One span, so index 1 lies just past the spans: without the bound check this reads past their end.
        {"a marker beyond the spans", QStringLiteral("use `x`"), QStringLiteral("Use ") + CodeProtection::marker(1), lost, {}, 2},
        // The cleaner sees the protected input, which begins with a marker, not a fence.
        {"text starting with a fenced block, answered in a fence", QStringLiteral("```\nls -l\n```\nplese chek"),
         QStringLiteral("```\n") + m0() + QStringLiteral("\nPlease check.\n```"), nullptr,
         QStringLiteral("```\nls -l\n```\nPlease check."), 1},
        // The skip rules look at the trimmed input: its own quotes after a line feed and spaces stay.
        {"own quotes after a line feed and spaces", QStringLiteral("\n  \"helo\""), QStringLiteral("\"Hello\""), nullptr,
         QStringLiteral("\"Hello\""), 1},
        {"only a preamble line", QStringLiteral("fine"), QStringLiteral("Here is the corrected text:\n\n"), nullptr,
         QStringLiteral("Here is the corrected text:"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        provider = std::make_shared<ScriptedProvider>(Provider::openai);
        for (std::size_t i = 0; i < c.requests; ++i)
            provider->thenAnswer(c.answer);
        if (c.message) {
            expectFailure(inputOf(c.text), c.message, RetryKind::transient, c.requests);
        } else {
            EXPECT_EQ(correct(inputOf(c.text)).text, c.result);
            EXPECT_EQ(provider->requests().size(), c.requests);
        }
    }
}

TEST_F(CorrectorTest, RunningCorrectionDoesNotNeedItsCorrector)
{
    provider->thenAnswer(QStringLiteral("Fine."));
    QCoro::Task<CorrectionResult> task = [this] {
        const Corrector corrector(provider, PromptStrategy::defaultStrategy());
        return corrector.correct(inputOf(QStringLiteral("fine")), *Models::model(u"gpt-5.4-mini"));
    }();
    std::weak_ptr<ScriptedProvider> watched = provider;
    provider.reset();
    EXPECT_EQ(runToCompletion(std::move(task)).text, QStringLiteral("Fine."));
    EXPECT_TRUE(watched.expired());
}
