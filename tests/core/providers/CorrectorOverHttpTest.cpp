/*
 * Runs whole corrections against a scripted HTTP server and checks both ends: the result or
 * CorrectionError the caller gets, and the requests the server recorded. A test queues its
 * replies, builds a corrector whose endpoints lead to that server, runs the correction to its end
 * and then looks at the outcome. Replies are served in the order they were queued, so they must be
 * queued before the request that takes them and in the order of the attempts.
 */
#include "core/text/CodeProtection.h"
#include "core/correction/Corrector.h"
#include "core/correction/Models.h"
#include "core/correction/PromptStrategy.h"
#include "core/providers/ProviderFactory.h"

#include "core/async/RunToCompletion.h"
#include "tests/support/fixtures/LocalHttpServer.h"
#include "tests/support/fixtures/NetworkFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <tuple>

using namespace std::chrono_literals;
using namespace ww;
using ww::test::LocalHttpServer;
using ww::test::ScriptedReply;
using Json = nlohmann::json;

namespace {

// A successful reply of the service for `kind` that answers `text`.
QByteArray replyOf(Provider kind, const QString &text)
{
    // The usage numbers are the ones the tests expect back. Anthropic's shape carries no total, so
    // 46 must come from adding 40 and 6; the other shape states it.
    const std::string answer = text.toStdString();
    if (kind == Provider::anthropic)
        return QByteArray::fromStdString(Json{{"content", Json::array({Json{{"type", "text"}, {"text", answer}}})},
                                              {"stop_reason", "end_turn"},
                                              {"usage", {{"input_tokens", 40}, {"output_tokens", 6}}}}
                                             .dump());
    return QByteArray::fromStdString(
        Json{{"choices", Json::array({Json{{"message", {{"role", "assistant"}, {"content", answer}}}, {"finish_reason", "stop"}}})},
             {"usage", {{"prompt_tokens", 40}, {"completion_tokens", 6}, {"total_tokens", 46}}}}
            .dump());
}

class CorrectorOverHttp : public ww::test::NetworkFixture {
protected:
    // All four endpoints lead to the one fixture server, so the provider kind alone decides which
    // path and which request format a test exercises.
    Corrector correctorFor(Provider kind, const QString &key = QStringLiteral("sk-e2e-0123")) const
    {
        const ProviderEndpoints endpoints{server.url("/v1"), server.url("/v1"), server.url("/api/v1"),
                                          server.url("/v1/messages"), RequestOptions{}};
        return Corrector(makeProvider(kind, key, sharedNetworkSession(), endpoints),
                         PromptStrategy::defaultStrategy());
    }

    LocalHttpServer server;
};

// The backticks make `a = 1` the protected code, which travels as marker 0. The blanks at both
// ends are not in the result the first test expects.
const CorrectionInput input{QStringLiteral("  Ths is `a = 1` rite. "), WritingStyle::grammar, std::nullopt, std::nullopt};

} // namespace

TEST_F(CorrectorOverHttp, EachClientResendsOnceAfterA503AndRestoresTheCode)
{
    struct Case {
        const char16_t *model;
        const char *requestIdHeader;
    };
    // Each model is paired with the header its client reads the request ID from. The reply carries
    // that header alone, so a client reading the wrong name fails the ID check.
    const Case cases[] = {
        {u"gpt-5.4-mini", "x-request-id"},
        {u"ministral-8b-2512", "x-request-id"},
        {u"openrouter/free", "x-request-id"},
        {u"claude-sonnet-5-5", "request-id"},
    };
    for (const Case &c : cases) {
        // The lookup is dereferenced unchecked, so an ID put in this table must be one that Models
        // knows.
        const ModelInfo model = *Models::model(c.model);
        SCOPED_TRACE(model.id.toStdString());
        // The server's record grows over all the cases. The count taken here lets mid(before) pick
        // out this case's requests.
        const qsizetype before = server.requests().size();
        // The first attempt takes the 503 and the resend takes the 200 queued below. Swapped, the
        // correction would succeed without a resend.
        server.enqueue(ScriptedReply::text(503, "<html><body>Service Unavailable</body></html>"));
        const QString answer = QStringLiteral("This is ") + CodeProtection::marker(0) + QStringLiteral(" right.");
        server.enqueue(ScriptedReply::json(200, replyOf(model.provider, answer)).withHeader(c.requestIdHeader, "req-e2e"));

        const CorrectionResult result = runToCompletion(correctorFor(model.provider).correct(input, model));

        EXPECT_EQ(result.text, QStringLiteral("This is `a = 1` right."));
        EXPECT_EQ(result.usage, (CorrectionUsage{40, 6, 46})); // Anthropic's total is the sum
        EXPECT_EQ(result.finishReason, model.provider == Provider::anthropic ? QStringLiteral("end_turn") : QStringLiteral("stop"));
        EXPECT_EQ(result.requestId, QStringLiteral("req-e2e"));

        const auto requests = server.requests().mid(before);
        // An ASSERT, because the lines below index both requests.
        ASSERT_EQ(requests.size(), 2);
        EXPECT_EQ(requests[0].body, requests[1].body); // the same request, resent at once
        const Json body = Json::parse(requests[1].body.toStdString());
        // The user's text is read from the last message, where the marker must stand in place of
        // the code.
        const std::string user = body["messages"].back()["content"];
        EXPECT_NE(user.find(CodeProtection::marker(0).toStdString()), std::string::npos);
        EXPECT_EQ(user.find("a = 1"), std::string::npos); // the code stays behind its marker
        EXPECT_EQ(body.contains("temperature"), model.supportsTemperature());
    }
}

TEST_F(CorrectorOverHttp, ASecond503FailsWithItsOwnMessageAndA429IsNotResent)
{
    const ModelInfo model = *Models::model(u"claude-haiku-5-5");
    // Three replies serve two corrections: the first uses up both 503s, the second gets the 429.
    // "busy" appears in no expected message, since the failure of the last attempt is the one
    // reported.
    server.enqueue(ScriptedReply::text(503, "busy"));
    server.enqueue(ScriptedReply::json(503, R"({"error":{"type":"overloaded_error","message":"Overloaded"}})"));
    server.enqueue(ScriptedReply::json(429, R"({"error":{"message":"Rate limited"}})"));
    for (const auto &[message, kind, sent] : {std::tuple{"Request failed (HTTP 503): Overloaded", RetryKind::transient, 2},
                                              std::tuple{"Request failed (HTTP 429): Rate limited", RetryKind::capacity, 1}}) {
        const qsizetype before = server.requests().size();
        try {
            runToCompletion(correctorFor(Provider::anthropic).correct(input, model));
            // ADD_FAILURE does not throw, so the count of requests below is still checked.
            ADD_FAILURE() << "must fail";
        } catch (const CorrectionError &error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(message));
            EXPECT_EQ(error.retryKind(), kind);
        }
        EXPECT_EQ(server.requests().size() - before, sent);
    }
}

TEST_F(CorrectorOverHttp, AnAnswerHoldingTheKeyIsRefusedInEveryForm)
{
    // The key has 40 characters. Less its last four it still has 36 in order, enough to be
    // recognised as the key.
    const QString key = QStringLiteral("sk-proj-Q7vLm2XpR9tKc4WbN8zHf3JdY6sA1eGu");
    // Adding 0xFEE0 moves a printable ASCII character to its fullwidth twin: 's', U+0073, becomes
    // U+FF53.
    const QString fullwidth = [&key] {
        QString text;
        for (const QChar c : key)
            text += QChar(c.unicode() + 0xFEE0);
        return text;
    }();
    const QString answers[] = {
        QStringLiteral("This is right. ") + key,
        QStringLiteral("This is right. ") + key.chopped(4),
        QStringLiteral("This is right. ") + QString::fromLatin1(key.toUtf8().toBase64()),
        QStringLiteral("This is right. ") + QString::fromLatin1(key.toUtf8().toHex()),
        QStringLiteral("This is right. ") + fullwidth,
    };
    const ModelInfo model = *Models::model(u"gpt-5.4-mini");
    for (const QString &answer : answers) {
        SCOPED_TRACE(answer.toStdString());
        // The status is 200, so the refusal can come only from the text of the answer.
        server.enqueue(ScriptedReply::json(200, replyOf(model.provider, answer)));
        try {
            runToCompletion(correctorFor(model.provider, key).correct(input, model));
            ADD_FAILURE() << "must fail";
        } catch (const CorrectionError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("The model's answer contained your API key. No correction was applied."));
            EXPECT_EQ(error.retryKind(), RetryKind::invalidRequest);
        }
    }
    // A piece shorter than the run, as a masked key shows it, is an answer like any other.
    server.enqueue(ScriptedReply::json(200, replyOf(model.provider, QStringLiteral("Use sk-proj-...eGu here."))));
    // The longest piece of the key in this text is "sk-proj-", eight characters, so the correction
    // goes through unchanged.
    EXPECT_EQ(runToCompletion(correctorFor(model.provider, key).correct(
                  CorrectionInput{QStringLiteral("Use sk-proj-...eGu hre."), WritingStyle::grammar, std::nullopt, std::nullopt},
                  model))
                  .text,
              QStringLiteral("Use sk-proj-...eGu here."));
}

TEST_F(CorrectorOverHttp, CancellingTheCorrectionAbortsItsRequest)
{
    server.enqueue(ScriptedReply::neverAnswering());
    CancellationSource source;
    // Cancelling on receipt makes sure the request is already on its way, so this covers the abort
    // and not a cancel before sending.
    QObject::connect(&server, &LocalHttpServer::requestReceived, &server, [&] { source.cancel(); });
    try {
        // The server never answers; the five seconds bound the wait should the cancel have no
        // effect.
        runToCompletion(correctorFor(Provider::openai).correct(input, *Models::model(u"gpt-5.4-mini"), source.token()), 5s);
        ADD_FAILURE() << "must fail";
    } catch (const CorrectionError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Correction cancelled."));
        EXPECT_EQ(error.retryKind(), RetryKind::unknown);
    }
    // One request in all: a cancelled attempt is not resent.
    EXPECT_EQ(server.requests().size(), 1);
}
