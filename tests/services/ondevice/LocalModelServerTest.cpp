// The model on this computer through a local model server: what its model list tells, within the
// bound when it never answers; one chat-completions request without a key, and each failure's kind.
#include "app/services/ondevice/FoundationModelsProvider.h"
#include "app/services/ondevice/LocalModelSession.h"
#include "app/services/ondevice/SystemOnDeviceAvailability.h"
#include "app/services/settings/LocalModelAddress.h"
#include "core/async/RunToCompletion.h"
#include "tests/support/fixtures/LocalHttpServer.h"
#include "tests/support/fixtures/NetworkFixture.h"
#include "tests/support/fixtures/RefusedPort.h"
#include "tests/support/fakes/FixedLocalModelSetting.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace std::chrono_literals;
using namespace ww;
using namespace ww::test;
using Json = nlohmann::json;
using Kind = OnDeviceFailure::Kind;

namespace {

const QByteArray kTwoModels = R"({"object":"list","data":[{"id":"gemma3:4b","object":"model"},{"id":"qwen3:8b"}]})";

QByteArray chatAnswer(const char *text)
{
    return QByteArray::fromStdString(Json{{"choices", Json::array({Json{{"message", {{"role", "assistant"}, {"content", text}}},
                                                                        {"finish_reason", "stop"}}})},
                                          {"usage", {{"prompt_tokens", 120}, {"completion_tokens", 80}}}}
                                         .dump());
}

class LocalModelServer : public NetworkFixture {
protected:
    QNetworkAccessManager network;
    LocalHttpServer server;
    std::shared_ptr<FixedLocalModelSetting> setting = std::make_shared<FixedLocalModelSetting>();

    LocalModelServer() { setting->address = server.url(QStringLiteral("/v1")).toString(); }

    SystemOnDeviceAvailability availability() { return SystemOnDeviceAvailability(setting, &network); }
    LocalModelSession session(QString model = QStringLiteral("gemma3:4b"))
    {
        return LocalModelSession(setting->address, std::move(model), &network, RequestOptions{5s, {}});
    }

    // The kind a request fails with; a test failure when it does not fail so.
    Kind failureOf(LocalModelSession s, CancellationToken cancel = {})
    {
        try {
            runToCompletion(s.respond(QStringLiteral("i"), QStringLiteral("p"), std::nullopt, std::move(cancel)), 15s);
        } catch (const OnDeviceFailure &failure) {
            return failure.kind();
        }
        ADD_FAILURE() << "no OnDeviceFailure";
        return Kind::textTooLong;
    }
};

TEST_F(LocalModelServer, ModelListTellsTheAvailability)
{
    const struct {
        const char *name;
        ScriptedReply reply;
        OnDeviceStatus status;
        QStringList models;
    } cases[] = {
        {"two models", ScriptedReply::json(200, kTwoModels), OnDeviceStatus::available(), {"gemma3:4b", "qwen3:8b"}},
        {"no model", ScriptedReply::json(200, R"({"object":"list","data":[]})"),
         OnDeviceStatus::unavailable(OnDeviceUnavailableReason::modelNotReady), {}},
        {"models without ids", ScriptedReply::json(200, R"({"data":[{"object":"model"},7]})"),
         OnDeviceStatus::unavailable(OnDeviceUnavailableReason::modelNotReady), {}},
        {"not found", ScriptedReply::text(404, "404 page not found"),
         OnDeviceStatus::unavailable(OnDeviceUnavailableReason::unsupported), {}},
        {"not a model list", ScriptedReply::text(200, "<html>router login</html>"),
         OnDeviceStatus::unavailable(OnDeviceUnavailableReason::unsupported), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue("/v1/models", c.reply);
        SystemOnDeviceAvailability onDevice = availability();
        EXPECT_EQ(runToCompletion(onDevice.refresh(), 15s), c.status);
        EXPECT_EQ(onDevice.status(), c.status); // kept for the display
        EXPECT_EQ(onDevice.models(), c.models);
    }
    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_FALSE(requests[0].header("Authorization"));
}

TEST_F(LocalModelServer, NothingAnsweringIsNotEnabledWithinTheBound)
{
    RefusedPort refused;
    setting->address = refused.url(QStringLiteral("/v1")).toString();
    SystemOnDeviceAvailability onDevice = availability();
    EXPECT_EQ(runToCompletion(onDevice.refresh(), 15s), OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled));

    setting->address = server.url(QStringLiteral("/v1")).toString();
    server.enqueue("/v1/models", ScriptedReply::neverAnswering());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(runToCompletion(onDevice.refresh(), 15s), OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled));
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 5000); // the bound, with room for a loaded machine

    setting->address = QStringLiteral("not an address");
    EXPECT_EQ(runToCompletion(onDevice.refresh(), 15s), OnDeviceStatus::unavailable(OnDeviceUnavailableReason::notEnabled));
}

TEST_F(LocalModelServer, ChosenModelWhileListedElseTheFirst)
{
    SystemOnDeviceAvailability onDevice = availability();
    EXPECT_EQ(onDevice.modelName(), QString()); // nothing listed yet
    server.enqueue("/v1/models", ScriptedReply::json(200, kTwoModels));
    runToCompletion(onDevice.refresh(), 15s);
    EXPECT_EQ(onDevice.modelName(), QStringLiteral("gemma3:4b"));
    setting->model = QStringLiteral("qwen3:8b");
    EXPECT_EQ(onDevice.modelName(), QStringLiteral("qwen3:8b"));
    setting->model = QStringLiteral("removed:1b");
    EXPECT_EQ(onDevice.modelName(), QStringLiteral("gemma3:4b"));
}

TEST_F(LocalModelServer, OneChatRequestWithoutKey)
{
    server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatAnswer("Fixed.")));
    const OnDeviceAnswer answer =
        runToCompletion(session().respond(QStringLiteral("Correct it."), QStringLiteral("Fixd."), 0.0, {}), 15s);
    EXPECT_EQ(answer, (OnDeviceAnswer{QStringLiteral("Fixed."), 120, 80}));

    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/v1/chat/completions");
    EXPECT_FALSE(request.header("Authorization"));
    const Json body = Json::parse(request.body.toStdString());
    EXPECT_EQ(body["model"], "gemma3:4b");
    EXPECT_EQ(body["messages"], Json::parse(R"([{"role":"system","content":"Correct it."},{"role":"user","content":"Fixd."}])"));
    EXPECT_EQ(body["temperature"], 0.0);
    EXPECT_EQ(body["stream"], false);
    EXPECT_FALSE(body.contains("max_tokens")); // the model's own limit holds
}

TEST_F(LocalModelServer, EachFailureHasItsKind)
{
    const struct {
        const char *name;
        ScriptedReply reply;
        Kind kind;
    } cases[] = {
        {"too many requests", ScriptedReply::json(429, R"({"error":{"message":"slow down"}})"), Kind::rateLimited},
        {"busy", ScriptedReply::json(503, R"({"error":{"message":"server busy, please try again"}})"), Kind::rateLimited},
        {"context, in the API's code", ScriptedReply::json(400, R"({"error":{"code":"context_length_exceeded"}})"),
         Kind::contextSizeExceeded},
        {"context, in words",
         ScriptedReply::json(400, R"({"error":{"type":"exceed_context_size_error","message":"the request exceeds the available context size"}})"),
         Kind::contextSizeExceeded},
        {"other refusal", ScriptedReply::json(400, R"({"error":{"message":"model 'x' not found"}})"), Kind::other},
        {"server error", ScriptedReply::json(500, R"({"error":{"message":"boom"}})"), Kind::other},
        {"unreadable answer", ScriptedReply::json(200, R"({"choices":[]})"), Kind::other},
        {"cut off", ScriptedReply::cutMidBody(200, chatAnswer("Fixed.")), Kind::other},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue("/v1/chat/completions", c.reply);
        EXPECT_EQ(failureOf(session()), c.kind);
    }

    RefusedPort refused;
    setting->address = refused.url(QStringLiteral("/v1")).toString();
    EXPECT_EQ(failureOf(session()), Kind::unavailable);
    setting->address = QStringLiteral("nowhere");
    EXPECT_EQ(failureOf(session()), Kind::unavailable);
}

TEST_F(LocalModelServer, CancelledRequestStaysACancellation)
{
    server.enqueue("/v1/chat/completions", ScriptedReply::neverAnswering());
    CancellationSource source;
    LocalModelSession s = session();
    QCoro::Task<OnDeviceAnswer> running = s.respond(QStringLiteral("i"), QStringLiteral("p"), std::nullopt, source.token());
    ASSERT_TRUE(server.waitForRequests(1));
    source.cancel();
    EXPECT_THROW(runToCompletion(std::move(running), 15s), OperationCancelled);
}

TEST_F(LocalModelServer, ProviderAsksTheServerAndNamesItsAddressWhenNoneRuns)
{
    RefusedPort refused;
    setting->address = refused.url(QStringLiteral("/v1")).toString();
    auto onDevice = std::make_shared<SystemOnDeviceAvailability>(setting, &network);
    FoundationModelsProvider provider(std::make_shared<LocalModelSession>(setting->address, QString(), &network),
                                      onDevice, Localizer(QStringLiteral("en"), {}), setting->address);
    try {
        runToCompletion(provider.correct(QStringLiteral("s"), QStringLiteral("u"), QString(), 1, std::nullopt, {}), 15s);
        FAIL() << "no failure";
    } catch (const CorrectionError &error) {
        EXPECT_EQ(error.retryKind(), RetryKind::invalidRequest);
        EXPECT_TRUE(error.message().contains(setting->address)) << error.message().toStdString();
    }
}

TEST(LocalModelAddress, LoopbackOrNot)
{
    for (const char *address : {"http://127.0.0.1:11434/v1", "http://localhost:8080/v1", "http://[::1]:1234/v1",
                                "http://127.0.0.5/v1", " http://LOCALHOST:1/v1 "})
        EXPECT_TRUE(isLoopbackAddress(QString::fromLatin1(address))) << address;
    for (const char *address : {"http://192.168.1.20:11434/v1", "https://models.example.com/v1", "http://10.0.0.1/v1"})
        EXPECT_FALSE(isLoopbackAddress(QString::fromLatin1(address))) << address;
    EXPECT_EQ(localModelEndpoint(QStringLiteral("http://127.0.0.1:11434/v1/"), u"models").toString(),
              QStringLiteral("http://127.0.0.1:11434/v1/models"));
    EXPECT_TRUE(localModelEndpoint(QStringLiteral("ftp://127.0.0.1/v1"), u"models").isEmpty());
}

} // namespace
