#include "core/providers/AnthropicProvider.h"
#include "core/providers/OpenAICompatibleProvider.h"
#include "core/providers/ProviderFactory.h"
#include "core/providers/UnavailableProvider.h"

#include "core/async/RunToCompletion.h"
#include "tests/support/fixtures/LocalHttpServer.h"
#include "tests/support/fixtures/NetworkFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace ww;
using ww::test::LocalHttpServer;
using ww::test::RecordedRequest;
using ww::test::ScriptedReply;
using Json = nlohmann::json; // compares objects without regard to member order

namespace {

const char *openaiReply = R"({"choices":[{"message":{"content":"Fixed."},"finish_reason":"stop"}],
    "usage":{"prompt_tokens":9,"completion_tokens":2,"total_tokens":11}})";
const char *anthropicReply = R"({"content":[{"type":"text","text":"Fixed."}],"stop_reason":"end_turn",
    "usage":{"input_tokens":9,"output_tokens":2}})";

class ProviderRequests : public ww::test::NetworkFixture {
protected:
    ProviderEndpoints endpoints() const
    {
        return {server.url("/openai/v1"), server.url("/mistral/v1"), server.url("/openrouter/api/v1"),
                server.url("/anthropic/v1/messages"), RequestOptions{}};
    }

    // Sends one call through the factory's provider and gives the request as the server received it.
    RecordedRequest sendOne(Provider kind, const QString &apiKey, const QString &model,
                            std::optional<double> temperature, ProviderResponse *response = nullptr)
    {
        const auto provider = makeProvider(kind, apiKey, &network, endpoints());
        EXPECT_EQ(provider->kind(), kind);
        const ProviderResponse answer = runToCompletion(
            provider->correct(QStringLiteral("System prompt"), QStringLiteral("User prompt"), model, 8192, temperature, {}));
        if (response)
            *response = answer;
        const QList<RecordedRequest> requests = server.requests();
        return requests.isEmpty() ? RecordedRequest{} : requests.back();
    }

    QNetworkAccessManager network;
    LocalHttpServer server;
};

} // namespace

TEST_F(ProviderRequests, ChatCompletionsRequestPerServiceAndModelFamily)
{
    struct Case {
        Provider kind;
        const char *model;
        std::optional<double> temperature;
        const char *path;
        Json limits; // the members beside "model" and "messages"
    };
    const Case cases[] = {
        {Provider::openai, "gpt-5.4-mini", std::nullopt, "/openai/v1/chat/completions",
         {{"max_completion_tokens", 8192}, {"reasoning_effort", "none"}}},
        {Provider::openai, "gpt-6-luna", std::nullopt, "/openai/v1/chat/completions",
         {{"max_completion_tokens", 8192}, {"reasoning_effort", "none"}}},
        {Provider::openai, "gpt-4o", 0.0, "/openai/v1/chat/completions", {{"max_tokens", 8192}, {"temperature", 0}}},
        {Provider::mistral, "ministral-3b-2512", 0.0, "/mistral/v1/chat/completions",
         {{"max_tokens", 8192}, {"temperature", 0}}},
        // Only OpenAI's own reasoning models take the other limit member.
        {Provider::mistral, "gpt-5-mistral-hosted", 0.0, "/mistral/v1/chat/completions",
         {{"max_tokens", 8192}, {"temperature", 0}}},
        {Provider::openrouter, "openai/gpt-5.4-mini", 0.0, "/openrouter/api/v1/chat/completions",
         {{"max_tokens", 8192}, {"temperature", 0}}},
        {Provider::openrouter, "gpt-5", std::nullopt, "/openrouter/api/v1/chat/completions", {{"max_tokens", 8192}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        server.enqueue(ScriptedReply::json(200, openaiReply).withHeader("x-request-id", "req_9"));
        ProviderResponse response;
        const RecordedRequest request = sendOne(c.kind, QStringLiteral("sk-live-1"), QString::fromUtf8(c.model),
                                                c.temperature, &response);
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, c.path);
        EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer sk-live-1"));
        EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
        Json expected = {{"model", c.model},
                         {"messages", Json::array({Json{{"role", "system"}, {"content", "System prompt"}},
                                                   Json{{"role", "user"}, {"content", "User prompt"}}})}};
        expected.update(c.limits);
        EXPECT_EQ(Json::parse(request.body.toStdString()), expected) << request.body.toStdString();
        EXPECT_EQ(response, (ProviderResponse{QStringLiteral("Fixed."), 9, 2, 11, QStringLiteral("stop"),
                                              QStringLiteral("req_9")}));
    }
}

TEST_F(ProviderRequests, MessagesRequestWithAndWithoutEffort)
{
    struct Case {
        const char *model;
        std::optional<double> temperature;
        Json extra;
    };
    const Case cases[] = {
        {"claude-sonnet-5-5", std::nullopt, {{"output_config", {{"effort", "low"}}}}},
        {"claude-haiku-4-5-20251001", 0.0, {{"temperature", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        server.enqueue(ScriptedReply::json(200, anthropicReply).withHeader("request-id", "req_a"));
        ProviderResponse response;
        const RecordedRequest request =
            sendOne(Provider::anthropic, QStringLiteral("sk-ant-1"), QString::fromUtf8(c.model), c.temperature, &response);
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/anthropic/v1/messages");
        EXPECT_EQ(request.header("x-api-key"), QByteArray("sk-ant-1"));
        EXPECT_EQ(request.header("anthropic-version"), QByteArray("2023-06-01"));
        EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
        EXPECT_FALSE(request.header("Authorization"));
        Json expected = {{"model", c.model},
                         {"max_tokens", 8192},
                         {"system", "System prompt"},
                         {"messages", Json::array({Json{{"role", "user"}, {"content", "User prompt"}}})}};
        expected.update(c.extra);
        EXPECT_EQ(Json::parse(request.body.toStdString()), expected) << request.body.toStdString();
        EXPECT_EQ(response, (ProviderResponse{QStringLiteral("Fixed."), 9, 2, 11, QStringLiteral("end_turn"),
                                              QStringLiteral("req_a")}));
    }
}

TEST_F(ProviderRequests, TextTravelsAsUtf8AndKeysTrimmed)
{
    // Prompts with quotes, line breaks, non-Latin text and a character outside the BMP.
    const QString system = QStringLiteral("Say \"hi\"\n\tthen stop \\ ok");
    const QString user = QString::fromUtf8("Grüße, 你好 \xF0\x9F\x98\x80 </script>");
    server.enqueue(ScriptedReply::json(200, openaiReply));
    const auto provider = makeProvider(Provider::mistral, QStringLiteral("  "), &network, endpoints());
    runToCompletion(provider->correct(system, user, QStringLiteral("ministral-8b-2512"), 8192, 0.0, {}));
    const RecordedRequest request = server.requests().back();
    const Json body = Json::parse(request.body.toStdString());
    EXPECT_EQ(QString::fromStdString(body["messages"][0]["content"]), system);
    EXPECT_EQ(QString::fromStdString(body["messages"][1]["content"]), user);

    // A key goes out without its surrounding white space; an empty or blank one goes out empty and the
    // service's refusal arrives as an HTTP failure.
    const std::pair<QString, QByteArray> keys[] = {
        {QString(), ""}, {QStringLiteral("  "), ""}, {QString::fromUtf8("\u00A0 sk-x y\t\r\n"), "sk-x y"}};
    for (const auto &[key, sent] : keys) {
        OpenAICompatibleProvider openai(Provider::openai, server.url("/v1"), key, &network);
        EXPECT_EQ(openai.makeRequest({}, {}, QStringLiteral("gpt-4o"), 1, {}).request.rawHeader("Authorization"),
                  QByteArrayLiteral("Bearer ") + sent);
        AnthropicProvider anthropic(server.url("/v1/messages"), key, &network);
        EXPECT_EQ(anthropic.makeRequest({}, {}, QStringLiteral("claude-sonnet-5-5"), 1, {}).request.rawHeader("x-api-key"),
                  sent);
    }
    server.enqueue(ScriptedReply::json(401, R"({"error":{"message":"You didn't provide an API key."}})"));
    try {
        runToCompletion(makeProvider(Provider::openai, QString(), &network, endpoints())
                            ->correct(system, user, QStringLiteral("gpt-4o"), 8192, 0.0, {}));
        ADD_FAILURE() << "a 401 must fail";
    } catch (const CorrectionError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Request failed (HTTP 401): You didn't provide an API key."));
        EXPECT_EQ(error.retryKind(), RetryKind::authentication);
    }
}

TEST_F(ProviderRequests, AKeyWithSurroundingSpacesIsRedactedWhenTheServiceEchoesIt)
{
    for (const Provider kind : {Provider::openai, Provider::anthropic}) {
        SCOPED_TRACE(rawValue(kind).toStdString());
        server.enqueue(ScriptedReply::json(401, R"({"error":{"message":"Incorrect API key provided: sk-live-91ab."}})"));
        try {
            runToCompletion(makeProvider(kind, QStringLiteral("  sk-live-91ab \n"), &network, endpoints())
                                ->correct(QStringLiteral("s"), QStringLiteral("u"), QStringLiteral("m"), 8192, {}, {}));
            ADD_FAILURE() << "a 401 must fail";
        } catch (const CorrectionError &error) {
            EXPECT_EQ(error, CorrectionError(QStringLiteral("Request failed (HTTP 401): Incorrect API key provided: [redacted]."),
                                             RetryKind::authentication));
        }
    }
}

TEST_F(ProviderRequests, AKeyHoldingAControlCharacterIsNeverSent)
{
    QStringList keys{QStringLiteral("sk-live-91ab\r\nX-Injected: 1")};
    for (const char16_t control : {u'\n', u'\t', u'\0', u'\x1b', u'\x7f', u'\x85'})
        keys.append(QStringLiteral("sk-live") + QChar(control) + QStringLiteral("91ab"));
    for (const QString &key : keys) {
        for (const Provider kind : {Provider::openai, Provider::anthropic}) {
            SCOPED_TRACE(key.toUtf8().toPercentEncoding().toStdString() + " " + rawValue(kind).toStdString());
            try {
                runToCompletion(makeProvider(kind, key, &network, endpoints())
                                    ->correct(QStringLiteral("s"), QStringLiteral("u"), QStringLiteral("m"), 8192, {}, {}));
                ADD_FAILURE() << "the key was accepted";
            } catch (const CorrectionError &error) {
                EXPECT_EQ(error, CorrectionError(QStringLiteral("The API key contains invalid characters. Check the key and try again."),
                                                 RetryKind::authentication));
            }
        }
    }
    EXPECT_FALSE(server.waitForRequests(1, 200ms));
}

TEST_F(ProviderRequests, UnreadableSuccessfulReplyFailsAfterTheExchange)
{
    server.enqueue(ScriptedReply::json(200, R"({"choices":[{"message":{"content":null}}]})"));
    server.enqueue(ScriptedReply::json(200, R"({"content":"Fixed."})"));
    for (const Provider kind : {Provider::openai, Provider::anthropic}) {
        try {
            runToCompletion(makeProvider(kind, QStringLiteral("k"), &network, endpoints())
                                ->correct(QStringLiteral("s"), QStringLiteral("u"), QStringLiteral("m"), 8192, {}, {}));
            ADD_FAILURE() << "an unreadable reply must fail";
        } catch (const CorrectionError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("The provider returned an unreadable response."));
            EXPECT_EQ(error.retryKind(), RetryKind::unknown);
        }
    }
}

TEST(ProviderFactory, ApplicationProvidersUseThePublicHttpsHosts)
{
    QNetworkAccessManager network;
    struct Case {
        Provider kind;
        const char *url;
    };
    const Case cases[] = {
        {Provider::openai, "https://api.openai.com/v1/chat/completions"},
        {Provider::mistral, "https://api.mistral.ai/v1/chat/completions"},
        {Provider::openrouter, "https://openrouter.ai/api/v1/chat/completions"},
        {Provider::anthropic, "https://api.anthropic.com/v1/messages"},
    };
    for (const Case &c : cases) {
        const auto provider = makeProvider(c.kind, QStringLiteral("k"), &network);
        ASSERT_EQ(provider->kind(), c.kind);
        const auto *http = dynamic_cast<const HttpProvider *>(provider.get());
        ASSERT_TRUE(http) << rawValue(c.kind).toStdString();
        const PreparedRequest prepared = http->makeRequest({}, {}, QStringLiteral("m"), 1, {});
        EXPECT_EQ(prepared.request.url().toString(), QString::fromUtf8(c.url));
        EXPECT_EQ(prepared.request.transferTimeout(), 30000);
    }
}

TEST(ProviderFactory, BaseUrlWithTrailingSlashGetsOneSlash)
{
    OpenAICompatibleProvider provider(Provider::openai, QUrl(QStringLiteral("http://127.0.0.1:9/v1/")), QString(), nullptr);
    EXPECT_EQ(provider.makeRequest({}, {}, QStringLiteral("m"), 1, {}).request.url().path(),
              QStringLiteral("/v1/chat/completions"));
}

TEST(ProviderFactory, AppleGivesAProviderThatAlwaysFails)
{
    QNetworkAccessManager network;
    const auto provider = makeProvider(Provider::apple, QStringLiteral("k"), &network);
    EXPECT_EQ(provider->kind(), Provider::apple);
    ASSERT_TRUE(dynamic_cast<UnavailableProvider *>(provider.get()));
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            runToCompletion(provider->correct(QStringLiteral("s"), QStringLiteral("u"), QStringLiteral("apple-on-device"),
                                              8192, 0.0, {}));
            ADD_FAILURE() << "the on-device stand-in must fail";
        } catch (const CorrectionError &error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("The on-device provider is created by the app, not by the core package."));
            EXPECT_EQ(error.retryKind(), RetryKind::invalidRequest);
        }
    }
}

TEST_F(ProviderRequests, ARedirectToAnotherHostNeverCarriesTheKey)
{
    LocalHttpServer elsewhere;
    QUrl target = elsewhere.url("/steal");
    target.setHost(QStringLiteral("localhost")); // another origin than 127.0.0.1
    elsewhere.setDefaultReply(ScriptedReply::json(200, openaiReply));
    server.enqueue(ScriptedReply::text(307, "moved").withHeader("Location", target.toEncoded()));

    const auto provider = makeProvider(Provider::openai, QStringLiteral("sk-secret-key"), &network, endpoints());
    try {
        runToCompletion(provider->correct(QStringLiteral("s"), QStringLiteral("u"), QStringLiteral("gpt-5.4-mini"), 100,
                                          std::nullopt, {}));
        ADD_FAILURE() << "a redirect to another host was followed";
    } catch (const CorrectionError &error) {
        EXPECT_EQ(error, CorrectionError(QStringLiteral("The provider redirected the request to another address. "
                                                        "The redirect was not followed."),
                                         RetryKind::unknown));
    }
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}
