/*
 * Checks the scripted HTTP server from the client's side, over real local connections. Most tests
 * queue replies, send requests through fetch() and compare the outcome with what the server
 * recorded. The last one writes raw bytes to a socket instead, to control chunking and to send two
 * requests at once. Replies must be queued before the request that is to take them, since fetch()
 * returns only when its reply has finished or its time is up.
 */
#include "tests/support/fixtures/LocalHttpServer.h"
#include "tests/support/fixtures/NetworkFixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using ww::test::LocalHttpServer;
using ww::test::ScriptedReply;

using LocalHttpServerTest = ww::test::NetworkFixture;

namespace {

// Holds copies of all that the tests look at, because fetch() destroys the reply before it
// returns. The status stays 0 when no response status arrived, as after a failed handshake.
struct Outcome {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    bool http2 = false;
    qint64 elapsedMs = 0;
};

// Sends one request and runs the event loop until its reply has finished (or 10 s passed).
Outcome fetch(QNetworkAccessManager &network, QNetworkRequest request, QByteArray verb = "GET", QByteArray body = {})
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
    // Waiting is only for an unfinished reply: if finished() had already been emitted, the loop
    // would run until the 10 s limit.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // With the loop as its context, the timer goes away with it and cannot fire into a later
        // wait.
        QTimer::singleShot(10s, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_TRUE(reply->isFinished()) << "no reply within 10 s";
    // An aborted reply may be closed, so the body is read only from an open one and is otherwise
    // empty.
    return Outcome{reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                   reply->isOpen() ? reply->readAll() : QByteArray(),
                   reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool(), clock.elapsed()};
}

} // namespace

// Three requests meet two scripted replies, which covers the queue's order and its end. Request
// details are compared afterwards from the server's own record.
TEST_F(LocalHttpServerTest, PlaysTheScriptInOrderAndRecordsEachRequest)
{
    LocalHttpServer server;
    server.enqueue(ScriptedReply::json(201, R"({"id":1})").withHeader("X-Request-Id", "abc"));
    server.enqueue(ScriptedReply::text(429, "slow down"));
    QNetworkAccessManager network;

    QNetworkRequest post(server.url(QStringLiteral("/v1/chat?model=m%20x")));
    post.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    post.setRawHeader("Authorization", "Bearer k");
    const Outcome first = fetch(network, post, "POST", R"({"text":"héllo"})");
    EXPECT_EQ(first.error, QNetworkReply::NoError);
    EXPECT_EQ(first.status, 201);
    EXPECT_EQ(first.body, R"({"id":1})");

    const Outcome second = fetch(network, QNetworkRequest(server.url(QStringLiteral("/health"))));
    // Qt reports a 429 as a network error, yet its status and body remain readable, so only those
    // are compared here.
    EXPECT_EQ(second.status, 429);
    EXPECT_EQ(second.body, "slow down");

    // Past the script: a 500 that names the request.
    const Outcome third = fetch(network, QNetworkRequest(server.url(QStringLiteral("/again"))));
    EXPECT_EQ(third.status, 500);
    EXPECT_EQ(third.body, "LocalHttpServer: no scripted reply left for GET /again");

    const auto requests = server.requests();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].method, "POST");
    // The target keeps the query and its percent-encoding as sent; path() drops the query. Header
    // names are found in any letter case, and an absent header is nullopt rather than an empty
    // value.
    EXPECT_EQ(requests[0].target, "/v1/chat?model=m%20x");
    EXPECT_EQ(requests[0].path(), "/v1/chat");
    EXPECT_EQ(requests[0].header("authorization"), QByteArray("Bearer k"));
    EXPECT_EQ(requests[0].header("CONTENT-TYPE"), QByteArray("application/json"));
    EXPECT_EQ(requests[0].header("X-Absent"), std::nullopt);
    EXPECT_EQ(requests[0].body, R"({"text":"héllo"})");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_TRUE(requests[1].body.isEmpty());
}

// Shows the order of choice: a reply queued for the path, then the general queue, then the
// default.
TEST_F(LocalHttpServerTest, PathScriptsGoFirstAndTheDefaultReplyCanBeReplaced)
{
    LocalHttpServer server;
    server.enqueue(ScriptedReply::text(200, "any"));
    server.enqueue("/models", ScriptedReply::json(200, "[]"));
    server.setDefaultReply(ScriptedReply::text(503, "down"));
    QNetworkAccessManager network;

    // "/models?page=2" takes "[]" although "any" was queued earlier, so the path is matched
    // without its query. The next "/models" finds its path queue used up and falls back to "any".
    EXPECT_EQ(fetch(network, QNetworkRequest(server.url(QStringLiteral("/models?page=2")))).body, "[]");
    EXPECT_EQ(fetch(network, QNetworkRequest(server.url(QStringLiteral("/models")))).body, "any");
    const Outcome rest = fetch(network, QNetworkRequest(server.url(QStringLiteral("/models"))));
    EXPECT_EQ(rest.status, 503);
    // The default reply is not used up: it has already answered once and now answers another path.
    EXPECT_EQ(fetch(network, QNetworkRequest(server.url(QStringLiteral("/x")))).body, "down");
}

// One manager must send both requests, as it is what holds the open connection for reuse. The POST
// bodies also check that the server finds the second request right where the first body ends.
TEST_F(LocalHttpServerTest, KeepsTheConnectionAliveAcrossRequests)
{
    LocalHttpServer server;
    server.enqueue(ScriptedReply::text(200, "one"));
    server.enqueue(ScriptedReply::text(200, "two"));
    QNetworkAccessManager network;

    EXPECT_EQ(fetch(network, QNetworkRequest(server.url(QStringLiteral("/a"))), "POST", "first").body, "one");
    EXPECT_EQ(fetch(network, QNetworkRequest(server.url(QStringLiteral("/b"))), "POST", "second").body, "two");

    EXPECT_EQ(server.connectionCount(), 1);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].connection, requests[1].connection);
    EXPECT_EQ(requests[1].body, "second");
}

// The clock in fetch() starts before sending, so the measured time includes the whole delay. Only
// the lower bound is checked, as a busy machine may add to it.
TEST_F(LocalHttpServerTest, WaitsTheScriptedDelayBeforeReplying)
{
    LocalHttpServer server;
    server.enqueue(ScriptedReply::text(200, "late").after(300ms));
    QNetworkAccessManager network;

    const Outcome outcome = fetch(network, QNetworkRequest(server.url()));
    EXPECT_EQ(outcome.body, "late");
    EXPECT_GE(outcome.elapsedMs, 300);
}

TEST_F(LocalHttpServerTest, ANeverAnsweringReplyEndsInTheClientsTransferTimeout)
{
    LocalHttpServer server;
    server.enqueue(ScriptedReply::neverAnswering());
    QNetworkAccessManager network;

    QNetworkRequest request(server.url(QStringLiteral("/stall")));
    // Far below the 10 s limit in fetch(), so the client's own timeout ends the request and not
    // the helper.
    request.setTransferTimeout(200);
    const Outcome outcome = fetch(network, request, "POST", "{}");
    EXPECT_TRUE(outcome.error == QNetworkReply::OperationCanceledError || outcome.error == QNetworkReply::TimeoutError)
        << outcome.error;
    // The transfer timer is a coarse one: it may fire a little early.
    EXPECT_GE(outcome.elapsedMs, 180);
    // The request was read in full and recorded even though no reply followed.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].body, "{}");
}

// Without the error, a caller could take the truncated JSON for the whole answer.
TEST_F(LocalHttpServerTest, AReplyCutMidBodyIsAnErrorNotAShortBody)
{
    LocalHttpServer server;
    server.enqueue(ScriptedReply::cutMidBody(200, R"({"choices":[{"message":"a long answer"}]})"));
    QNetworkAccessManager network;

    const Outcome outcome = fetch(network, QNetworkRequest(server.url()));
    EXPECT_EQ(outcome.error, QNetworkReply::RemoteHostClosedError);
    // Only the one request: the client does not silently retry a reply that already began.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(LocalHttpServerTest, HttpsIsTrustedOnlyWithItsCertificateAndStaysOnHttp11)
{
    LocalHttpServer server(LocalHttpServer::Scheme::Https);
    // A default reply serves whichever request gets through, so the refused case leaves no queued
    // reply behind to upset the next one.
    server.setDefaultReply(ScriptedReply::json(200, "{}"));
    EXPECT_EQ(server.url(QStringLiteral("/v1")).scheme(), "https");

    struct Case {
        const char *name;
        bool trusted;
        QNetworkReply::NetworkError error;
    };
    for (const Case &c : {Case{"untrusted", false, QNetworkReply::SslHandshakeFailedError},
                          Case{"trusted", true, QNetworkReply::NoError}}) {
        SCOPED_TRACE(c.name);
        // A new manager for each case keeps connections and TLS state from carrying over between
        // them.
        QNetworkAccessManager network;
        QNetworkRequest request(server.url(QStringLiteral("/v1")));
        if (c.trusted) {
            // This is a copy of the default configuration, set on one request only, so the added
            // certificate does not become trusted elsewhere in the process.
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.addCaCertificate(server.certificate());
            request.setSslConfiguration(tls);
        }
        const Outcome outcome = fetch(network, request);
        EXPECT_EQ(outcome.error, c.error);
        if (c.trusted) {
            EXPECT_EQ(outcome.body, "{}");
            EXPECT_FALSE(outcome.http2);
        }
    }
    // The refused handshake never became a connection, let alone a request.
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(server.requests().size(), 1);
}

// Needs a raw socket, because the test must choose the chunk boundaries and send the second
// request before the first is answered.
TEST_F(LocalHttpServerTest, ReadsChunkedBodiesAndAnswersWaitingRequestsInTurn)
{
    LocalHttpServer server;
    server.enqueue(ScriptedReply::text(200, "first").after(50ms));
    server.enqueue(ScriptedReply::text(200, "second"));

    // Two requests in one write, the first with a chunked body and a chunk extension.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    // Chunks of 5 and 7 bytes make the 12 of "hello, world"; the extension after the semicolon is
    // not part of the body. The zero-sized chunk ends it, and the GET begins straight after.
    socket.write("POST /up HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "5;note=1\r\nhello\r\n7\r\n, world\r\n0\r\n\r\n"
                 "GET /next HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // Both requests are in before any reply is read, while the first reply has a 50 ms delay and
    // the second has none. A server that answered as soon as each was ready would send "second"
    // first.
    ASSERT_TRUE(server.waitForRequests(2));

    QByteArray received;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(5s, &loop, &QEventLoop::quit);
    // The server may have closed the connection already; disconnected() would then not come again
    // and the loop would wait out its 5 s.
    if (socket.state() == QAbstractSocket::ConnectedState)
        loop.exec();
    // Picks up bytes that were buffered before readyRead was connected, when the loop was skipped.
    received += socket.readAll();

    EXPECT_EQ(server.requests()[0].body, "hello, world");
    EXPECT_EQ(server.requests()[1].target, "/next");
    // Replies in request order although the first waited; closed after the one that asked for it.
    EXPECT_EQ(received, "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 5\r\n\r\nfirst"
                        "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 6\r\n\r\nsecond");
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
}
