/*
 * Sends real requests through send() to local HTTP and TLS servers and checks what comes back: an
 * HttpResponse for a success, a CorrectionError with a fixed or redacted message otherwise. A test
 * scripts the server, builds a request with postTo() and either runs send() to its end or takes
 * the error with failureOf(). What the server recorded then shows whether, how often and with what
 * content something was sent. Tests that time their requests do so to tell an early end from one
 * brought about by the transfer time-out.
 */
#include "core/providers/HttpExchange.h"

#include "core/async/RunToCompletion.h"
#include "tests/support/fixtures/LocalHttpServer.h"
#include "tests/support/fixtures/NetworkFixture.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

using namespace std::chrono_literals;
using namespace ww;
using ww::test::LocalHttpServer;
using ww::test::ScriptedReply;
using Json = nlohmann::json;

namespace {

// Handed to send(), which needs it to redact messages. postTo() puts it into no header, so a test
// that wants it on the wire sets the header itself.
const QString key = QStringLiteral("sk-test-4f9a2c71e0");

// Every Qt message written while it lives, so a test can check that no key reached a log line.
class LogCapture {
public:
    // Keeps the handler that was installed before, and the destructor puts it back. Captures may
    // therefore nest, but they must end in the reverse order of their start.
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::record); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    // The list is static and never cleared: it outlives each capture, and a later test also sees
    // the lines of earlier ones. That suits a check that the key occurs nowhere, but not a count
    // of lines.
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    // Qt takes a plain function pointer as its handler, hence a static function and a static list.
    // Messages are not passed on to the previous handler, so they are not printed during a
    // capture.
    static void record(QtMsgType, const QMessageLogContext &, const QString &message) { lines().append(message); }
    QtMessageHandler previous_;
};

PreparedRequest postTo(const QUrl &url, const RequestOptions &options = {})
{
    PreparedRequest prepared{QNetworkRequest(url), QByteArrayLiteral(R"({"model":"m"})")};
    // The options bring the transfer time-out and any extra trusted certificates into the request;
    // with the default argument the time-out is 30 seconds.
    options.applyTo(prepared.request);
    prepared.request.setRawHeader("Content-Type", "application/json");
    return prepared;
}

// The CorrectionError the task ends with; a test failure when it ends otherwise.
template <typename T>
CorrectionError failureOf(QCoro::Task<T> task)
{
    try {
        // The wait is bounded so that a hanging exchange cannot stall the test. An exception of
        // another type is not caught here and ends the test.
        runToCompletion(std::move(task), 15s);
    } catch (const CorrectionError &error) {
        return error;
    }
    ADD_FAILURE() << "the task did not fail with a CorrectionError";
    // ADD_FAILURE does not leave the function, so something must be returned. The empty message
    // then fails the caller's comparison as well.
    return CorrectionError(QString(), RetryKind::unknown);
}

class HttpExchange : public ww::test::NetworkFixture {
protected:
    // A manager of its own for each test, so no connection is carried over from an earlier one;
    // only the test of shared connections uses sharedNetworkSession().
    QNetworkAccessManager network;
    LocalHttpServer server;
};

} // namespace

TEST_F(HttpExchange, StatusCodesBecomeMessagesAndRetryKinds)
{
    // The null message marks a success, and `kind` is not looked at in those rows.
    struct Case {
        int status;
        QByteArray body;
        const char *message; // nullptr: success
        RetryKind kind;
    };
    // 299 and 300 mark the end of the success range. A 500 is not worth a retry, while 502, 503
    // and 504 are transient. The 400 has a string where an error object is expected, so its text
    // is not shown. The masked key in the 403 stays, whereas the whole one in the 401 is redacted.
    const Case cases[] = {
        {200, R"({"ok":true})", nullptr, RetryKind::unknown},
        {299, "edge of success", nullptr, RetryKind::unknown},
        {300, "", "Request failed (HTTP 300).", RetryKind::unknown},
        {400, R"({"error":"invalid model"})", "Request failed (HTTP 400).", RetryKind::invalidRequest},
        {401, R"({"error":{"message":"Incorrect API key provided: sk-test-4f9a2c71e0."}})",
         "Request failed (HTTP 401): Incorrect API key provided: [redacted].", RetryKind::authentication},
        {403, R"({"error":{"message":"  Your key sk-tes...71e0 is disabled\n"}})",
         "Request failed (HTTP 403): Your key sk-tes...71e0 is disabled", RetryKind::authentication},
        {404, R"({"message":"No such route"})", "Request failed (HTTP 404): No such route", RetryKind::unknown},
        {408, "", "Request failed (HTTP 408).", RetryKind::transient},
        {429, R"({"message":"   Rate limit reached for requests   "})",
         "Request failed (HTTP 429): Rate limit reached for requests", RetryKind::capacity},
        {500, R"({"error":{"message":"The server had an error"}})",
         "Request failed (HTTP 500): The server had an error", RetryKind::unknown},
        {502, "<html>Bad Gateway</html>", "Request failed (HTTP 502).", RetryKind::transient},
        {503, "<html><body>Service Unavailable</body></html>", "Request failed (HTTP 503).", RetryKind::transient},
        {504, "", "Request failed (HTTP 504).", RetryKind::transient},
    };
    // Installed before the first request, so that anything Qt logs during the exchanges is
    // captured.
    LogCapture log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        server.enqueue(ScriptedReply::json(c.status, c.body).withHeader("X-Request-Id", "req-7"));
        if (!c.message) {
            // The empty last argument is a token that nobody cancels.
            const HttpResponse response = runToCompletion(send(postTo(server.url("/v1/x")), &network, key, {}));
            EXPECT_EQ(response.status, c.status);
            EXPECT_EQ(response.body, c.body);
            // The header was sent as X-Request-Id: the lookup must not depend on case.
            EXPECT_EQ(response.header("x-request-id"), QStringLiteral("req-7"));
            continue;
        }
        const CorrectionError error = failureOf(send(postTo(server.url("/v1/x")), &network, key, {}));
        EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(error.retryKind(), c.kind);
    }
    // One request for each case, the transient ones included: send() itself never resends.
    EXPECT_EQ(server.requests().size(), std::size(cases));
    for (const QString &line : LogCapture::lines())
        EXPECT_FALSE(line.contains(key)) << line.toStdString();
}

TEST_F(HttpExchange, AnUnauthorizedReplyWithAChallengeStillShowsTheServicesMessage)
{
    // Qt treats a challenge as a request for credentials; nobody answers it, the body must still be read.
    server.enqueue(ScriptedReply::json(401, R"({"error":{"message":"Invalid x-api-key"}})")
                       .withHeader("WWW-Authenticate", R"(Bearer realm="api")"));
    const CorrectionError error = failureOf(send(postTo(server.url("/v1/x")), &network, key, {}));
    EXPECT_EQ(error.message(), QStringLiteral("Request failed (HTTP 401): Invalid x-api-key"));
    EXPECT_EQ(error.retryKind(), RetryKind::authentication);
}

TEST_F(HttpExchange, NetworkFailuresBecomeFixedMessages)
{
    LocalHttpServer tlsServer(LocalHttpServer::Scheme::Https);
    quint16 closedPort = 0;
    {
        // The system picks a free port for the probe. Leaving the block closes it again, so the
        // refused case finds a port where nothing listens.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const QString networkMessage = QStringLiteral("Network error. Check your connection and try again.");
    struct Case {
        const char *name;
        // A function and not a finished request, because some cases must also queue a reply. That
        // happens when the case's turn comes, so the reply cannot be taken by another one.
        std::function<PreparedRequest()> prepare;
        QString message;
        RetryKind kind;
    };
    // The top-level name .invalid is reserved and never resolves, so that case does not depend on
    // which domains exist. In the self-signed case the request carries no extra certificate, and
    // the connection is refused before anything is sent.
    const Case cases[] = {
        {"refused port",
         [&] { return postTo(QUrl(QStringLiteral("http://127.0.0.1:%1/v1/x").arg(closedPort))); },
         networkMessage, RetryKind::transient},
        {"unresolvable host",
         [&] { return postTo(QUrl(QStringLiteral("http://wordwarden-test.invalid/v1/x"))); },
         networkMessage, RetryKind::transient},
        {"server never answers",
         [&] {
             server.enqueue(ScriptedReply::neverAnswering());
             // 300 ms in place of the default 30 seconds, so the time-out comes well within the
             // limit checked below.
             return postTo(server.url("/v1/x"), RequestOptions{300ms, {}});
         },
         QStringLiteral("Correction timed out. Please try again."), RetryKind::transient},
        {"connection cut mid-reply",
         [&] {
             // The status 200 has already arrived when the connection drops. The exchange must
             // still fail and not hand on half an answer.
             server.enqueue(ScriptedReply::cutMidBody(200, R"({"choices":[{"message":{"content":"a long answer"}}]})"));
             return postTo(server.url("/v1/x"));
         },
         networkMessage, RetryKind::transient},
        {"self-signed certificate", [&] { return postTo(tlsServer.url("/v1/x")); }, networkMessage,
         RetryKind::unknown},
        // Qt keeps the 200 but reports the body as undecodable: the answer never arrived whole.
        {"corrupt compressed body",
         [&] {
             server.enqueue(ScriptedReply::json(200, "not deflate data").withHeader("Content-Encoding", "deflate"));
             return postTo(server.url("/v1/x"));
         },
         networkMessage, RetryKind::unknown},
    };
    LogCapture log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        const CorrectionError error = failureOf(send(c.prepare(), &network, key, {}));
        EXPECT_EQ(error.message(), c.message);
        EXPECT_EQ(error.retryKind(), c.kind);
        // Far below the default time-out: a case that ends only because that ran out fails here.
        EXPECT_LT(clock.elapsed(), 5000);
    }
    // The handshake failed, so no HTTP request, and with it no header, reached the server.
    EXPECT_EQ(tlsServer.requests().size(), 0);
    for (const QString &line : LogCapture::lines())
        EXPECT_FALSE(line.contains(key)) << line.toStdString();
}

TEST_F(HttpExchange, ARedirectToTheSameServerIsFollowedWithTheWholeRequest)
{
    // These two statuses oblige the client to repeat the method and the body, which the checks
    // below confirm on the second request.
    for (const int status : {307, 308}) {
        SCOPED_TRACE(status);
        // A new server for each status, so the count of two requests belongs to this round alone.
        LocalHttpServer redirecting;
        // The replies are tied to paths, so the 200 can be fetched only by really going to /v2/x.
        redirecting.enqueue("/v1/x", ScriptedReply::json(status, R"({"moved":true})").withHeader("Location", "/v2/x"));
        redirecting.enqueue("/v2/x", ScriptedReply::json(200, R"({"ok":true})"));
        PreparedRequest request = postTo(redirecting.url("/v1/x"));
        request.request.setRawHeader("x-api-key", key.toUtf8());
        const HttpResponse response = runToCompletion(send(request, &network, key, {}), 15s);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, QByteArray(R"({"ok":true})")) << "the redirect's own body is not part of the answer";
        ASSERT_EQ(redirecting.requests().size(), 2);
        const ww::test::RecordedRequest followed = redirecting.requests()[1];
        EXPECT_EQ(followed.method, "POST");
        EXPECT_EQ(followed.path(), "/v2/x");
        EXPECT_EQ(followed.body, QByteArray(R"({"model":"m"})"));
        // The redirect stays on the same server, so the key's header may go along.
        EXPECT_EQ(followed.header("x-api-key"), key.toUtf8());
    }
}

TEST_F(HttpExchange, ARedirectThatIsNotFollowedSaysSo)
{
    // Nothing is queued here, because no request should arrive; the count at the end of the test
    // confirms it.
    LocalHttpServer elsewhere;
    const QString message = QStringLiteral("The provider redirected the request to another address. The redirect was not followed.");
    struct Case {
        const char *name;
        // Queues the redirect just before its own case runs. The target of the first case is a
        // full address, the other two stay on the same server.
        std::function<void()> script;
    };
    const Case cases[] = {
        // Another server would receive the key.
        {"to another server",
         [&] { server.enqueue(ScriptedReply::json(307, "").withHeader("Location", elsewhere.url("/v1/x").toEncoded())); }},
        // Followed, these would turn the POST into a GET without its body: no longer the exchange.
        {"as a change to GET", [&] { server.enqueue(ScriptedReply::json(303, "").withHeader("Location", "/v2/x")); }},
        {"moved for good", [&] { server.enqueue(ScriptedReply::json(301, "").withHeader("Location", "/v2/x")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        const CorrectionError error = failureOf(send(postTo(server.url("/v1/x")), &network, key, {}));
        EXPECT_EQ(error.message().toStdString(), message.toStdString());
        EXPECT_EQ(error.retryKind(), RetryKind::unknown);
    }
    EXPECT_EQ(elsewhere.requests().size(), 0);
}

TEST_F(HttpExchange, TrustedCertificateCarriesTheExchangeOverTls)
{
    LocalHttpServer tlsServer(LocalHttpServer::Scheme::Https);
    tlsServer.enqueue(ScriptedReply::json(200, R"({"ok":1})"));
    // The certificate is trusted for this request only. Without it the same kind of server ends in
    // the self-signed failure tested above.
    const RequestOptions options{30s, {tlsServer.certificate()}};
    const HttpResponse response = runToCompletion(send(postTo(tlsServer.url("/v1/x"), options), &network, key, {}));
    EXPECT_EQ(response.body, QByteArrayLiteral(R"({"ok":1})"));
}

TEST_F(HttpExchange, CancellingAbortsTheRequestInFlight)
{
    server.enqueue(ScriptedReply::neverAnswering());
    CancellationSource source;
    // The cancel comes once the server has the request, so there is a reply in flight to abort.
    QObject::connect(&server, &LocalHttpServer::requestReceived, &server, [&] { source.cancel(); });
    QElapsedTimer clock;
    clock.start();
    // The transfer time-out is the default 30 seconds: only the cancellation can end this early.
    const CorrectionError error = failureOf(send(postTo(server.url("/v1/x")), &network, key, source.token()));
    EXPECT_EQ(error.message(), QStringLiteral("Correction cancelled."));
    EXPECT_EQ(error.retryKind(), RetryKind::unknown);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(HttpExchange, AnAlreadyCancelledTokenSendsNothing)
{
    CancellationSource source;
    source.cancel();
    const CorrectionError error = failureOf(send(postTo(server.url("/v1/x")), &network, key, source.token()));
    EXPECT_EQ(error.message(), QStringLiteral("Correction cancelled."));
    // Waits a moment before judging: a request sent by mistake could reach the server after the
    // error was already reported.
    EXPECT_FALSE(server.waitForRequests(1, 200ms));
}

TEST_F(HttpExchange, RequestsShareConnectionsOfOneSession)
{
    for (int i = 0; i < 3; ++i)
        server.enqueue(ScriptedReply::json(200, "{}"));
    // The requests run one after another, so each can take over the connection the last one left
    // open. Run side by side, they could need more than one.
    for (int i = 0; i < 3; ++i)
        runToCompletion(send(postTo(server.url("/v1/x")), sharedNetworkSession(), key, {}));
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(sharedNetworkSession(), sharedNetworkSession());
}

TEST_F(HttpExchange, ABodyPastTheCapEndsAsANetworkFailureWhileItArrives)
{
    // Both sides of the limit: a body of exactly maxReplyBytes passes, one byte more fails.
    const QByteArray atCap(maxReplyBytes, 'x');
    const QByteArray pastCap(maxReplyBytes + 1, 'x');
    // qCompress() puts four bytes of length before the stream, which a "deflate" body must not
    // have. A long run of one letter packs into very little, so only the size after unpacking is
    // past the cap.
    const QByteArray inflating = qCompress(pastCap).sliced(4); // a zlib stream, without Qt's length prefix
    struct Case {
        const char *name;
        ScriptedReply reply;
        bool succeeds;
    };
    // The 500 past the cap ends as a network failure too, not with the service's message, since
    // its body was never read to the end.
    const Case cases[] = {
        {"exactly the cap", ScriptedReply::text(200, atCap), true},
        {"one byte more", ScriptedReply::text(200, pastCap), false},
        {"an error body past the cap", ScriptedReply::json(500, R"({"message":")" + pastCap + R"("})"), false},
        {"a small body that inflates past the cap",
         ScriptedReply::text(200, inflating).withHeader("Content-Encoding", "deflate"), false},
        // Declares 2 GiB and sends a little more than the cap, then nothing: only reading as the body
        // arrives ends this before the transfer time-out.
        {"a body that never ends", ScriptedReply::text(200, pastCap).withHeader("Content-Length", "2147483648"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(c.reply);
        QElapsedTimer clock;
        clock.start();
        // The time-out of 20 seconds is twice the limit checked below, so a case that merely ran
        // into it could not pass.
        const PreparedRequest request = postTo(server.url("/v1/x"), RequestOptions{20s, {}});
        if (c.succeeds) {
            EXPECT_EQ(runToCompletion(send(request, &network, key, {})).body, atCap);
            continue;
        }
        // Compares message and kind together. A time-out would read "Correction timed out" and
        // fail here as well.
        EXPECT_EQ(failureOf(send(request, &network, key, {})),
                  CorrectionError(QStringLiteral("Network error. Check your connection and try again."), RetryKind::unknown));
        EXPECT_LT(clock.elapsed(), 10000);
    }
}

TEST_F(HttpExchange, TheServicesMessageIsOneShortLineWithTheKeyRedacted)
{
    // A service that echoes the request, line breaks, controls and directional overrides included.
    const QString echoed = QStringLiteral("Invalid body:\r\n\t{\"key\": \"%1\",\u202E \"text\": \u2066\"%2\"\u2069}\u0007")
                               .arg(key, QString(2000, u'w'));
    // Worked through: the line break and tab after "Invalid body:" become one space, the
    // directional characters vanish, the key becomes [redacted], and the 2000 letters push the
    // text past the limit so that it is cut.
    const Json body = {{"error", {{"message", echoed.toStdString()}}}};
    server.enqueue(ScriptedReply::json(400, QByteArray::fromStdString(body.dump())));
    const CorrectionError error = failureOf(send(postTo(server.url("/v1/x")), &network, key, {}));

    const QString head = QStringLiteral("Request failed (HTTP 400): ");
    // An ASSERT, because slicing off the prefix makes sense only if it is there.
    ASSERT_TRUE(error.message().startsWith(head));
    const QString message = error.message().sliced(head.size());
    EXPECT_TRUE(message.startsWith(QStringLiteral("Invalid body: {\"key\": \"[redacted]\", \"text\": \"www")))
        << message.toStdString();
    // The limit holds for the service's part alone; the prefix with the status comes on top.
    EXPECT_EQ(message.size(), maxServiceMessageLength);
    EXPECT_TRUE(message.endsWith(QStringLiteral("www\u2026")));
    EXPECT_EQ(error.retryKind(), RetryKind::invalidRequest);
}

TEST_F(HttpExchange, DestroyingTheSessionEndsItsRequestAsCancelled)
{
    for (const bool cancelAfterwards : {false, true}) {
        SCOPED_TRACE(cancelAfterwards ? "then cancelled" : "only destroyed");
        // On the heap, so that the handler below can destroy the session while its request is
        // still under way. Deleting the manager also deletes its replies.
        auto session = std::make_unique<QNetworkAccessManager>();
        server.enqueue(ScriptedReply::neverAnswering());
        CancellationSource source;
        // Both before the exchange resumes: the cancel must find nothing of the deleted reply.
        const QMetaObject::Connection destroyer = QObject::connect(&server, &LocalHttpServer::requestReceived, &server, [&] {
            session.reset();
            if (cancelAfterwards)
                source.cancel();
        });
        QElapsedTimer clock;
        clock.start();
        const CorrectionError error = failureOf(send(postTo(server.url("/v1/x")), session.get(), key, source.token()));
        // The handler refers to this round's session and source. Left connected, it would run on
        // the next round's request with references to objects that are gone.
        QObject::disconnect(destroyer);
        EXPECT_EQ(error, CorrectionError(QStringLiteral("Correction cancelled."), RetryKind::unknown));
        EXPECT_LT(clock.elapsed(), 5000);
        // A cancel after the end must find nothing left to abort. In the round that has already
        // cancelled it is a repeat, which must be harmless too.
        source.cancel();
        // Lets the event loop run briefly, so that anything still queued by the late cancel comes
        // to light within this test.
        QTest::qWait(20);
    }
}
