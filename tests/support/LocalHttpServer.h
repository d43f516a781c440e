#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <utility>

class QTcpServer;

namespace ww::test {

// Header fields in the order they were sent, names as sent.
using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// One request as the server received it.
struct RecordedRequest {
    QByteArray method;
    QByteArray target; // path with query, as on the request line
    HttpHeaders headers;
    QByteArray body;   // a chunked body comes out joined
    int connection = 0; // which accepted connection it came on, counting from 0

    // The target without its query.
    QByteArray path() const;
    // First field of that name, names compared case-insensitively.
    std::optional<QByteArray> header(QByteArrayView name) const;
};

// One reply the server plays back. Content-Length is added unless the headers carry their own.
struct ScriptedReply {
    enum class Ending {
        Complete,
        // Reads the request, sends nothing and keeps the connection open.
        NeverAnswer,
        // Sends the status line and headers declaring the whole body, then only half of it, then closes.
        CutMidBody,
    };

    int status = 200;
    HttpHeaders headers;
    QByteArray body;
    std::chrono::milliseconds delay{0}; // waited after the request arrived, before anything is sent
    Ending ending = Ending::Complete;

    static ScriptedReply json(int status, QByteArray body);
    static ScriptedReply text(int status, QByteArray body);
    static ScriptedReply neverAnswering();
    static ScriptedReply cutMidBody(int status, QByteArray body);

    [[nodiscard]] ScriptedReply withHeader(QByteArray name, QByteArray value) const;
    [[nodiscard]] ScriptedReply after(std::chrono::milliseconds wait) const;
};

// An HTTP/1.1 server on 127.0.0.1 and a free port, on the event loop of the thread that creates it
// (the tests' main thread, shared with the asynchronous client). Each request gets the next scripted
// reply for its path, else the next one for any path, else the default reply: 500 with a body naming
// the request, so a test that sends more than it scripted fails plainly. Keep-alive is honoured;
// pipelined requests are answered one after the other.
//
// HTTPS uses a fixed self-signed certificate for 127.0.0.1 and localhost: a client trusts it only
// when it adds `certificate()` to its CA certificates. The server offers only "http/1.1" over ALPN,
// so the client never switches to HTTP/2.
class LocalHttpServer : public QObject {
    Q_OBJECT

public:
    enum class Scheme { Http, Https };

    // Throws std::runtime_error when it cannot listen.
    explicit LocalHttpServer(Scheme scheme = Scheme::Http, QObject *parent = nullptr);
    ~LocalHttpServer() override;

    Scheme scheme() const { return scheme_; }
    quint16 port() const;
    // "http://127.0.0.1:<port>/v1/x?y=1" for url("/v1/x?y=1").
    QUrl url(const QString &pathAndQuery = QStringLiteral("/")) const;
    QSslCertificate certificate() const;

    void enqueue(ScriptedReply reply);
    // Only for requests whose path (without query) is `path`; these go before the general script.
    void enqueue(const QByteArray &path, ScriptedReply reply);
    // Replaces the 500 given once the script has run out; std::nullopt restores it.
    void setDefaultReply(std::optional<ScriptedReply> reply);

    QList<RecordedRequest> requests() const { return requests_; }
    // Connections accepted so far (for HTTPS: those that finished the handshake).
    int connectionCount() const { return connectionCount_; }
    // Runs the event loop until `count` requests have arrived in all; false on time-out.
    bool waitForRequests(qsizetype count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

signals:
    void requestReceived(const ww::test::RecordedRequest &request);

private:
    friend class HttpConnection;

    void acceptPending();
    ScriptedReply takeReply(const RecordedRequest &request);
    ScriptedReply record(RecordedRequest request);

    Scheme scheme_;
    QTcpServer *listener_ = nullptr;
    std::map<QByteArray, std::deque<ScriptedReply>> pathScripts_;
    std::deque<ScriptedReply> script_;
    std::optional<ScriptedReply> defaultReply_;
    QList<RecordedRequest> requests_;
    int connectionCount_ = 0;
};

} // namespace ww::test
