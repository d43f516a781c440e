// The model on this computer through a local model server: what its model list tells, within the
// bound when it never answers; one chat-completions request without a key, and each failure's kind.
#include "app/services/ondevice/FoundationModelsProvider.h"
#include "app/services/ondevice/LocalModelSession.h"
#include "app/services/ondevice/SystemOnDeviceAvailability.h"
#include "app/services/settings/LocalModelAddress.h"
#include "core/async/RunToCompletion.h"
#include "core/providers/HttpExchange.h"
#include "tests/support/fixtures/LocalHttpServer.h"
#include "tests/support/fixtures/NetworkFixture.h"
#include "tests/support/fixtures/RefusedPort.h"
#include "tests/support/fakes/FixedLocalModelSetting.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QScopeGuard>

#include <map>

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

}

// Nothing is asked at an address that cannot be used, and the status says why; a long one is refused
// before anything parses it (a megabyte took seconds to show).
TEST_F(LocalModelServer, AnAddressThatCannotBeUsedSaysWhy)
{
    const QString megabyte = QStringLiteral("http://127.0.0.1/") + QString(1024 * 1024, QLatin1Char('a'));
    const struct {
        QString address;
        OnDeviceUnavailableReason reason;
    } cases[] = {
        {QStringLiteral("file:///etc/passwd"), OnDeviceUnavailableReason::notAnAddress},
        {QStringLiteral("http://[::1"), OnDeviceUnavailableReason::notAnAddress},
        {QStringLiteral("javascript:alert(1)"), OnDeviceUnavailableReason::notAnAddress},
        {QStringLiteral("not an address"), OnDeviceUnavailableReason::notAnAddress},
        {megabyte, OnDeviceUnavailableReason::addressTooLong},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.left(40).toStdString());
        setting->address = c.address;
        SystemOnDeviceAvailability onDevice = availability();
        EXPECT_EQ(runToCompletion(onDevice.refresh(), 15s), OnDeviceStatus::unavailable(c.reason));
    }
    EXPECT_TRUE(server.requests().empty());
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

TEST(LocalModelAddress, OnlyAnIpAddressTellsWhereItIsBeforeItIsResolved)
{
    for (const char *address : {"http://192.168.1.20:11434/v1", "http://10.0.0.1/v1", "http://[2001:db8::1]:80/v1"})
        EXPECT_TRUE(namesAnotherComputer(QString::fromLatin1(address))) << address;
    for (const char *address : {"http://127.0.0.1:11434/v1", "http://[::1]:1234/v1", "http://127.0.0.5/v1",
                                "http://localhost:8080/v1", "http://models.localhost/v1", "https://models.example.com/v1",
                                "javascript:alert(1)"})
        EXPECT_FALSE(namesAnotherComputer(QString::fromLatin1(address))) << address;
    const QString longest = QStringLiteral("http://127.0.0.1/") + QString(maxLocalModelAddressLength - 17, QLatin1Char('a'));
    EXPECT_EQ(localModelAddressProblem(longest), std::nullopt);
    EXPECT_EQ(localModelAddressProblem(longest + QLatin1Char('a')), LocalModelAddressProblem::tooLong);
    EXPECT_EQ(localModelAddressProblem(QStringLiteral("ftp://127.0.0.1/v1")), LocalModelAddressProblem::notHttp);
    EXPECT_EQ(localModelEndpoint(QStringLiteral("http://127.0.0.1:11434/v1/"), u"models").toString(),
              QStringLiteral("http://127.0.0.1:11434/v1/models"));
    EXPECT_TRUE(localModelEndpoint(QStringLiteral("ftp://127.0.0.1/v1"), u"models").isEmpty());
}

// A user name and password before the host are never shown; the rest stays as typed, one that cannot
// be used too.
TEST(LocalModelAddress, IsShownWithoutItsUserNameAndPassword)
{
    const struct {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"http://user:secret@127.0.0.1:11439/v1", "http://127.0.0.1:11439/v1"},
        {"https://user@models.example.com/v1", "https://models.example.com/v1"},
        {"http://p@ss:w@rd@[::1]:11434/v1", "http://[::1]:11434/v1"},
        {"http://user:secret@127.0.0.1", "http://127.0.0.1"},
        {"user:secret@127.0.0.1:11434/v1", "127.0.0.1:11434/v1"},
        {"http://127.0.0.1:11434/v1?to=a@b", "http://127.0.0.1:11434/v1?to=a@b"},
        {"http://127.0.0.1:11434/@v1", "http://127.0.0.1:11434/@v1"},
        {" http://127.0.0.1:11434/v1 ", " http://127.0.0.1:11434/v1 "},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shownLocalModelAddress(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown)) << c.typed;
}

// The model list is the server's own: a redirect is followed only on the same server, a few hops at
// most, so another server's list is never taken for the one on this computer.
TEST_F(LocalModelServer, ModelListFollowsRedirectsOnlyOnTheSameServer)
{
    LocalHttpServer other;
    other.setDefaultReply(ScriptedReply::json(200, kTwoModels));
    const QByteArray elsewhere = other.url(QStringLiteral("/v1/models")).toEncoded();

    server.enqueue("/v1/models", ScriptedReply::text(302, "").withHeader("Location", "/v2/models"));
    server.enqueue("/v2/models", ScriptedReply::json(200, kTwoModels));
    SystemOnDeviceAvailability onDevice = availability();
    EXPECT_EQ(runToCompletion(onDevice.refresh(), 15s), OnDeviceStatus::available());
    EXPECT_EQ(onDevice.models(), (QStringList{"gemma3:4b", "qwen3:8b"}));

    const OnDeviceStatus unsupported = OnDeviceStatus::unavailable(OnDeviceUnavailableReason::unsupported);
    for (const int status : {301, 302, 307, 308}) {
        SCOPED_TRACE(status);
        server.enqueue("/v1/models", ScriptedReply::text(status, "").withHeader("Location", elsewhere));
        EXPECT_EQ(runToCompletion(onDevice.refresh(), 15s), unsupported);
        EXPECT_TRUE(onDevice.models().isEmpty());
    }
    EXPECT_TRUE(other.requests().empty());

    const qsizetype before = server.requests().size();
    server.setDefaultReply(ScriptedReply::text(302, "").withHeader("Location", "/v1/models"));
    EXPECT_EQ(runToCompletion(onDevice.refresh(), 15s), unsupported);
    EXPECT_EQ(server.requests().size() - before, maxRedirects + 1);
}

// A resolver that gives the test's addresses and counts how often it is asked.
struct TestResolver {
    std::map<QString, QList<QHostAddress>> names;
    std::shared_ptr<int> asked = std::make_shared<int>(0);

    HostResolver resolver() const
    {
        return [names = names, asked = asked](QString host) -> QCoro::Task<QList<QHostAddress>> {
            ++*asked;
            const auto found = names.find(host);
            co_return found == names.end() ? QList<QHostAddress>() : found->second;
        };
    }
};

// A name stays on this computer only when every address it resolves to is a loopback one, and the
// request then goes to the address that was checked, its name in the Host header.
TEST_F(LocalModelServer, ANameIsOnThisComputerOnlyWhenItResolvesToLoopback)
{
    TestResolver resolve;
    resolve.names[QStringLiteral("models.localhost")] = {QHostAddress(QStringLiteral("127.0.0.1"))};
    resolve.names[QStringLiteral("both.localhost")] = {QHostAddress(QStringLiteral("::1")),
                                                       QHostAddress(QStringLiteral("127.0.0.1"))};
    resolve.names[QStringLiteral("far.localhost")] = {QHostAddress(QStringLiteral("127.0.0.1")),
                                                      QHostAddress(QStringLiteral("192.0.2.7"))};
    const QString port = QString::number(server.port());
    auto at = [&](const char *host) { return QStringLiteral("http://%1:%2/v1").arg(QLatin1String(host), port); };

    for (const char *host : {"models.localhost", "both.localhost"}) {
        SCOPED_TRACE(host);
        setting->address = at(host);
        server.enqueue("/v1/models", ScriptedReply::json(200, kTwoModels));
        SystemOnDeviceAvailability onDevice(setting, &network, resolve.resolver());
        const int asked = *resolve.asked;
        EXPECT_EQ(runToCompletion(onDevice.refresh(), 15s), OnDeviceStatus::available());
        EXPECT_EQ(*resolve.asked, asked + 1);
        EXPECT_FALSE(onDevice.leavesThisComputer());
        ASSERT_FALSE(server.requests().isEmpty());
        EXPECT_EQ(server.requests().back().header("Host"), QStringLiteral("%1:%2").arg(QLatin1String(host), port).toLatin1());
    }

    setting->address = at("models.localhost");
    server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatAnswer("Fixed.")));
    LocalModelSession chat(setting->address, QStringLiteral("gemma3:4b"), &network, RequestOptions{5s, {}}, resolve.resolver());
    EXPECT_EQ(runToCompletion(chat.respond(QStringLiteral("i"), QStringLiteral("p"), std::nullopt, {}), 15s).text,
              QStringLiteral("Fixed."));
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().back().header("Host"), QStringLiteral("models.localhost:%1").arg(port).toLatin1());

    // Resolved elsewhere: said so, whatever the name.
    setting->address = at("far.localhost");
    SystemOnDeviceAvailability far(setting, &network, resolve.resolver());
    runToCompletion(far.refresh(), 15s);
    EXPECT_TRUE(far.leavesThisComputer());
    setting->address = at("models.localhost");
    EXPECT_FALSE(far.leavesThisComputer()); // the answer was for another address

    // Resolved to nothing: nothing is sent.
    const qsizetype before = server.requests().size();
    setting->address = at("nowhere.localhost");
    SystemOnDeviceAvailability nowhere(setting, &network, resolve.resolver());
    EXPECT_EQ(runToCompletion(nowhere.refresh(), 15s), OnDeviceStatus::unavailable(OnDeviceUnavailableReason::nameNotResolved));
    LocalModelSession lost(setting->address, QStringLiteral("gemma3:4b"), &network, RequestOptions{5s, {}}, resolve.resolver());
    EXPECT_EQ(failureOf(std::move(lost)), Kind::unavailable);
    EXPECT_EQ(server.requests().size(), before);
}

// Every request goes to an address resolved and checked for it, one elsewhere too; a name that
// resolves elsewhere after the user was told the server is on this computer gets no text.
TEST_F(LocalModelServer, ARequestGoesOnlyToTheAddressCheckedForIt)
{
    const QString port = QString::number(server.port());
    const QHostAddress here(QStringLiteral("127.0.0.1"));
    const QHostAddress far(QStringLiteral("192.0.2.7"));
    const auto ask = [&](std::shared_ptr<const OnDeviceAvailability> told, const HostResolver &resolve) {
        LocalModelSession chat(setting->address, QStringLiteral("gemma3:4b"), &network, RequestOptions{5s, {}}, resolve,
                               std::move(told));
        return runToCompletion(chat.respond(QStringLiteral("i"), QStringLiteral("p"), std::nullopt, {}), 15s);
    };

    // A name no system resolver knows, said to be elsewhere: reached at its checked IPv4 address.
    TestResolver mixed;
    mixed.names[QStringLiteral("mixed.invalid")] = {here, far};
    setting->address = QStringLiteral("http://mixed.invalid:%1/v1").arg(port);
    server.enqueue("/v1/models", ScriptedReply::json(200, kTwoModels));
    const auto away = std::make_shared<SystemOnDeviceAvailability>(setting, &network, mixed.resolver());
    EXPECT_EQ(runToCompletion(away->refresh(), 15s), OnDeviceStatus::available());
    EXPECT_TRUE(away->leavesThisComputer());
    server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatAnswer("Fixed.")));
    EXPECT_EQ(ask(away, mixed.resolver()).text, QStringLiteral("Fixed."));
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().back().header("Host"), QStringLiteral("mixed.invalid:%1").arg(port).toLatin1());

    // Said to be here, then resolved elsewhere for the request: nothing is sent.
    auto asked = std::make_shared<int>(0);
    const HostResolver moved = [=](QString) -> QCoro::Task<QList<QHostAddress>> {
        co_return ++*asked == 1 ? QList<QHostAddress>{here} : QList<QHostAddress>{here, far};
    };
    setting->address = QStringLiteral("http://localhost:%1/v1").arg(port);
    server.enqueue("/v1/models", ScriptedReply::json(200, kTwoModels));
    const auto told = std::make_shared<SystemOnDeviceAvailability>(setting, &network, moved);
    EXPECT_EQ(runToCompletion(told->refresh(), 15s), OnDeviceStatus::available());
    EXPECT_FALSE(told->leavesThisComputer());
    const qsizetype before = server.requests().size();
    server.enqueue("/v1/chat/completions", ScriptedReply::json(200, chatAnswer("Sent.")));
    try {
        ask(told, moved);
        ADD_FAILURE() << "the text went out";
    } catch (const OnDeviceFailure &failure) {
        EXPECT_EQ(failure.kind(), Kind::unavailable);
    }
    EXPECT_EQ(server.requests().size(), before);
}

// A server that listens on ::1 alone is found under a name that also stands for 127.0.0.1, by the
// model list and by the chat request, each at an address checked for it.
TEST_F(LocalModelServer, AServerOnOneLoopbackAddressAloneIsFound)
{
    std::unique_ptr<LocalHttpServer> onlyIpv6;
    try {
        onlyIpv6 = std::make_unique<LocalHttpServer>(QHostAddress(QHostAddress::LocalHostIPv6));
    } catch (const std::runtime_error &error) {
        GTEST_SKIP() << "this machine has no IPv6 loopback address: " << error.what();
    }
    const QString port = QString::number(onlyIpv6->port());
    TestResolver resolve;
    resolve.names[QStringLiteral("models.localhost")] = {QHostAddress(QStringLiteral("::1")),
                                                         QHostAddress(QStringLiteral("127.0.0.1"))};
    for (const QString &address : {QStringLiteral("http://models.localhost:%1/v1").arg(port),
                                   QStringLiteral("http://[::1]:%1/v1").arg(port)}) {
        SCOPED_TRACE(address.toStdString());
        setting->address = address;
        onlyIpv6->enqueue("/v1/models", ScriptedReply::json(200, kTwoModels));
        const auto onDevice = std::make_shared<SystemOnDeviceAvailability>(setting, &network, resolve.resolver());
        EXPECT_EQ(runToCompletion(onDevice->refresh(), 15s), OnDeviceStatus::available());
        EXPECT_EQ(onDevice->models(), (QStringList{QStringLiteral("gemma3:4b"), QStringLiteral("qwen3:8b")}));
        EXPECT_FALSE(onDevice->leavesThisComputer());

        onlyIpv6->enqueue("/v1/chat/completions", ScriptedReply::json(200, chatAnswer("Fixed.")));
        LocalModelSession chat(setting->address, QStringLiteral("gemma3:4b"), &network, RequestOptions{5s, {}},
                               resolve.resolver(), onDevice);
        EXPECT_EQ(runToCompletion(chat.respond(QStringLiteral("i"), QStringLiteral("p"), std::nullopt, {}), 15s).text,
                  QStringLiteral("Fixed."));
        ASSERT_FALSE(onlyIpv6->requests().isEmpty());
        EXPECT_EQ(onlyIpv6->requests().back().path(), "/v1/chat/completions");
        EXPECT_EQ(onlyIpv6->requests().back().header("Host"),
                  QUrl(address).authority().toLatin1());
    }
}

// An answer that comes after the address changed is not taken for the new address's.
TEST_F(LocalModelServer, AnAnswerForAnAddressChangedMeanwhileIsNotKept)
{
    setting->address = QStringLiteral("http://models.localhost:%1/v1").arg(server.port());
    server.enqueue("/v1/models", ScriptedReply::json(200, kTwoModels));
    const HostResolver resolve = [setting = setting](QString) -> QCoro::Task<QList<QHostAddress>> {
        setting->address = QStringLiteral("http://192.0.2.7:11434/v1"); // changed while the old one is asked
        co_return QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1"))};
    };
    SystemOnDeviceAvailability onDevice(setting, &network, resolve);
    EXPECT_EQ(runToCompletion(onDevice.refresh(), 15s), OnDeviceStatus::available()) << "the old address's answer";
    EXPECT_NE(onDevice.status(), OnDeviceStatus::available());
    EXPECT_TRUE(onDevice.models().isEmpty());
}

// A proxy for every request, as a system's configuration may give one.
class EveryRequestThrough final : public QNetworkProxyFactory {
public:
    explicit EveryRequestThrough(quint16 port) : port_(port) {}
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &) override
    {
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port_)};
    }

private:
    quint16 port_;
};

// The proxies the application is given are not used for a server on this computer: the request goes
// to the loopback address checked, which Qt never sends through a proxy.
TEST_F(LocalModelServer, AServerOnThisComputerIsReachedWithoutTheProxy)
{
    RefusedPort proxyPort;
    QNetworkProxyFactory::setApplicationProxyFactory(new EveryRequestThrough(static_cast<quint16>(proxyPort.url({}).port())));
    const auto restore = qScopeGuard([] { QNetworkProxyFactory::setApplicationProxyFactory(nullptr); });
    TestResolver resolve;
    resolve.names[QStringLiteral("models.localhost")] = {QHostAddress(QStringLiteral("127.0.0.1"))};
    for (const QString &address : {server.url(QStringLiteral("/v1")).toString(),
                                   QStringLiteral("http://models.localhost:%1/v1").arg(server.port())}) {
        SCOPED_TRACE(address.toStdString());
        setting->address = address;
        server.enqueue("/v1/models", ScriptedReply::json(200, kTwoModels));
        SystemOnDeviceAvailability onDevice(setting, sharedNetworkSession(), resolve.resolver());
        EXPECT_EQ(runToCompletion(onDevice.refresh(), 15s), OnDeviceStatus::available());
    }
}

} // namespace
