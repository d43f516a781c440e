#include "tests/support/LocalHttpServer.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

namespace ww::test {

namespace {

// A test-only pair, EC P-256, valid 2000-2100 (wide, so a skewed clock does not matter),
// subjectAltName DNS:localhost and IP:127.0.0.1. Generated once with the openssl command line.
constexpr char certificatePem[] = R"(-----BEGIN CERTIFICATE-----
MIIBizCCATKgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAlsb2NhbGhv
c3QwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM
CWxvY2FsaG9zdDBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABHMOdbkNVXfGj5H7
SXsgnc5bvthIhK4iMFrxpXwbnzv9H4xJPWbi92jVocizdTL/YnXZIp4pZz6JG7Pw
qN/z45WjczBxMBoGA1UdEQQTMBGCCWxvY2FsaG9zdIcEfwAAATAPBgNVHRMBAf8E
BTADAQH/MA4GA1UdDwEB/wQEAwIChDATBgNVHSUEDDAKBggrBgEFBQcDATAdBgNV
HQ4EFgQUlaV6OxzTPZBgzjiMfEH/bUK6Ol0wCgYIKoZIzj0EAwIDRwAwRAIgN9zL
rUuxeF/I/2KF0aErUXMwgtIAqyLpN7G9ik4bBe8CIB+YyIa7VqrrGimhJ7yYw2HM
4FORhz7OWiAnyECMCYCZ
-----END CERTIFICATE-----
)";

constexpr char privateKeyPem[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgmfIKdYEx6II7c3gQ
s3SAz+JAHjdXEjn1Y9GaykVu4aehRANCAARzDnW5DVV3xo+R+0l7IJ3OW77YSISu
IjBa8aV8G587/R+MST1m4vdo1aHIs3Uy/2J12SKeKWc+iRuz8Kjf8+OV
-----END PRIVATE KEY-----
)";

QSslCertificate serverCertificate()
{
    return QSslCertificate(QByteArray(certificatePem), QSsl::Pem);
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<QByteArray> findHeader(const HttpHeaders &headers, QByteArrayView name)
{
    for (const auto &[key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return std::nullopt;
}

// Whether a comma-separated field (Connection, Transfer-Encoding) lists `token`.
bool listsToken(const std::optional<QByteArray> &field, QByteArrayView token)
{
    if (!field)
        return false;
    for (const QByteArray &part : field->split(',')) {
        if (sameName(part.trimmed(), token))
            return true;
    }
    return false;
}

struct Parsed {
    enum class Outcome { Incomplete, Malformed, Complete } outcome = Outcome::Incomplete;
    RecordedRequest request;
    bool http10 = false;
    qsizetype consumed = 0;
};

// Reads the chunked body starting at `pos`; gives the index just past it, or -1 when incomplete,
// -2 when malformed.
qsizetype readChunkedBody(const QByteArray &buffer, qsizetype pos, QByteArray &body)
{
    for (;;) {
        const qsizetype lineEnd = buffer.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return -1;
        QByteArray sizeField = buffer.mid(pos, lineEnd - pos);
        if (const qsizetype semicolon = sizeField.indexOf(';'); semicolon >= 0)
            sizeField.truncate(semicolon);
        bool ok = false;
        const qlonglong size = sizeField.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return -2;
        pos = lineEnd + 2;
        if (size == 0) {
            // Trailer fields, if any, end with an empty line.
            for (;;) {
                const qsizetype trailerEnd = buffer.indexOf("\r\n", pos);
                if (trailerEnd < 0)
                    return -1;
                const bool empty = trailerEnd == pos;
                pos = trailerEnd + 2;
                if (empty)
                    return pos;
            }
        }
        if (buffer.size() - pos < size + 2)
            return -1;
        if (buffer.mid(pos + size, 2) != "\r\n")
            return -2;
        body += buffer.mid(pos, size);
        pos += size + 2;
    }
}

Parsed parseRequest(const QByteArray &buffer)
{
    Parsed parsed;
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return parsed;

    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
    if (requestLine.size() != 3 || requestLine[0].isEmpty() || !requestLine[1].startsWith('/')
        || !requestLine[2].startsWith("HTTP/1.")) {
        parsed.outcome = Parsed::Outcome::Malformed;
        return parsed;
    }
    RecordedRequest &request = parsed.request;
    request.method = requestLine[0];
    request.target = requestLine[1];
    parsed.http10 = requestLine[2] == "HTTP/1.0";

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.front() == ' ' || line.front() == '\t') {
            parsed.outcome = Parsed::Outcome::Malformed;
            return parsed;
        }
        request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }

    qsizetype bodyStart = headEnd + 4;
    if (listsToken(request.header("Transfer-Encoding"), "chunked")) {
        const qsizetype end = readChunkedBody(buffer, bodyStart, request.body);
        if (end < 0) {
            parsed.outcome = end == -1 ? Parsed::Outcome::Incomplete : Parsed::Outcome::Malformed;
            return parsed;
        }
        parsed.consumed = end;
    } else if (const auto length = request.header("Content-Length")) {
        bool ok = false;
        const qlonglong size = length->toLongLong(&ok);
        if (!ok || size < 0) {
            parsed.outcome = Parsed::Outcome::Malformed;
            return parsed;
        }
        if (buffer.size() - bodyStart < size)
            return parsed;
        request.body = buffer.mid(bodyStart, size);
        parsed.consumed = bodyStart + size;
    } else {
        parsed.consumed = bodyStart;
    }
    parsed.outcome = Parsed::Outcome::Complete;
    return parsed;
}

bool statusForbidsBody(int status)
{
    return (status >= 100 && status < 200) || status == 204 || status == 304;
}

} // namespace

// One accepted connection: reads requests one at a time and plays back the reply the server picks.
class HttpConnection : public QObject {
public:
    HttpConnection(LocalHttpServer *server, QTcpSocket *socket, int index)
        : QObject(server), server_(server), socket_(socket), index_(index)
    {
        socket_->setParent(this);
        connect(socket_, &QIODevice::readyRead, this, &HttpConnection::onReadyRead);
        connect(socket_, &QAbstractSocket::disconnected, this, &QObject::deleteLater);
        onReadyRead(); // bytes may have come with the handshake
    }

private:
    enum class State { Reading, Replying, Stalled, Closed };

    void onReadyRead()
    {
        buffer_ += socket_->readAll();
        if (state_ == State::Stalled)
            buffer_.clear();
        else if (state_ == State::Reading)
            handleBuffered();
    }

    void handleBuffered()
    {
        Parsed parsed = parseRequest(buffer_);
        switch (parsed.outcome) {
        case Parsed::Outcome::Incomplete:
            return;
        case Parsed::Outcome::Malformed:
            buffer_.clear();
            send(ScriptedReply::text(400, "malformed request"), true, false);
            return;
        case Parsed::Outcome::Complete:
            break;
        }
        buffer_.remove(0, parsed.consumed);
        parsed.request.connection = index_;
        const bool clientCloses = listsToken(parsed.request.header("Connection"), "close")
            || (parsed.http10 && !listsToken(parsed.request.header("Connection"), "keep-alive"));
        const bool head = parsed.request.method == "HEAD";

        state_ = State::Replying;
        const QPointer<HttpConnection> self(this);
        ScriptedReply reply = server_->record(std::move(parsed.request));
        if (!self) // a listener may have closed everything
            return;
        if (reply.delay.count() > 0) {
            QTimer::singleShot(reply.delay, this, [this, reply, clientCloses, head] { send(reply, clientCloses, head); });
        } else {
            send(reply, clientCloses, head);
        }
    }

    void send(const ScriptedReply &reply, bool clientCloses, bool head)
    {
        if (reply.ending == ScriptedReply::Ending::NeverAnswer) {
            state_ = State::Stalled;
            buffer_.clear();
            return;
        }

        const bool cut = reply.ending == ScriptedReply::Ending::CutMidBody;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
        for (const auto &[name, value] : reply.headers)
            out += name + ": " + value + "\r\n";
        if (!findHeader(reply.headers, "Content-Length") && !findHeader(reply.headers, "Transfer-Encoding")
            && !statusForbidsBody(reply.status)) {
            out += "Content-Length: " + QByteArray::number(cut ? std::max<qsizetype>(reply.body.size(), 1) : reply.body.size()) + "\r\n";
        }
        out += "\r\n";
        if (!head)
            out += cut ? reply.body.left(reply.body.size() / 2) : reply.body;
        socket_->write(out);

        if (cut || clientCloses || listsToken(findHeader(reply.headers, "Connection"), "close")) {
            state_ = State::Closed;
            socket_->disconnectFromHost(); // after the written bytes are out
            return;
        }
        state_ = State::Reading;
        if (!buffer_.isEmpty())
            handleBuffered();
    }

    LocalHttpServer *server_;
    QTcpSocket *socket_;
    int index_;
    State state_ = State::Reading;
    QByteArray buffer_;
};

QByteArray RecordedRequest::path() const
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

std::optional<QByteArray> RecordedRequest::header(QByteArrayView name) const
{
    return findHeader(headers, name);
}

ScriptedReply ScriptedReply::json(int status, QByteArray body)
{
    return ScriptedReply{status, {{"Content-Type", "application/json"}}, std::move(body)};
}

ScriptedReply ScriptedReply::text(int status, QByteArray body)
{
    return ScriptedReply{status, {{"Content-Type", "text/plain; charset=utf-8"}}, std::move(body)};
}

ScriptedReply ScriptedReply::neverAnswering()
{
    ScriptedReply reply;
    reply.ending = Ending::NeverAnswer;
    return reply;
}

ScriptedReply ScriptedReply::cutMidBody(int status, QByteArray body)
{
    ScriptedReply reply = json(status, std::move(body));
    reply.ending = Ending::CutMidBody;
    return reply;
}

ScriptedReply ScriptedReply::withHeader(QByteArray name, QByteArray value) const
{
    ScriptedReply copy = *this;
    copy.headers.append({std::move(name), std::move(value)});
    return copy;
}

ScriptedReply ScriptedReply::after(std::chrono::milliseconds wait) const
{
    ScriptedReply copy = *this;
    copy.delay = wait;
    return copy;
}

LocalHttpServer::LocalHttpServer(Scheme scheme, QObject *parent) : QObject(parent), scheme_(scheme)
{
    if (scheme_ == Scheme::Https) {
        auto *tls = new QSslServer(this);
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(serverCertificate());
        configuration.setPrivateKey(QSslKey(QByteArray(privateKeyPem), QSsl::Ec, QSsl::Pem));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        configuration.setAllowedNextProtocols({QByteArray(QSslConfiguration::NextProtocolHttp1_1)});
        tls->setSslConfiguration(configuration);
        listener_ = tls;
    } else {
        listener_ = new QTcpServer(this);
    }
    // Emitted once a connection is ready to use; for TLS that is after the handshake.
    connect(listener_, &QTcpServer::pendingConnectionAvailable, this, &LocalHttpServer::acceptPending);
    if (!listener_->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("LocalHttpServer cannot listen: " + listener_->errorString().toStdString());
}

LocalHttpServer::~LocalHttpServer() = default;

quint16 LocalHttpServer::port() const
{
    return listener_->serverPort();
}

QUrl LocalHttpServer::url(const QString &pathAndQuery) const
{
    const QString scheme = scheme_ == Scheme::Https ? QStringLiteral("https") : QStringLiteral("http");
    const QString path = pathAndQuery.startsWith(u'/') ? pathAndQuery : u'/' + pathAndQuery;
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(port()).arg(path));
}

QSslCertificate LocalHttpServer::certificate() const
{
    return serverCertificate();
}

void LocalHttpServer::enqueue(ScriptedReply reply)
{
    script_.push_back(std::move(reply));
}

void LocalHttpServer::enqueue(const QByteArray &path, ScriptedReply reply)
{
    pathScripts_[path].push_back(std::move(reply));
}

void LocalHttpServer::setDefaultReply(std::optional<ScriptedReply> reply)
{
    defaultReply_ = std::move(reply);
}

bool LocalHttpServer::waitForRequests(qsizetype count, std::chrono::milliseconds timeout)
{
    if (requests_.size() >= count)
        return true;
    QEventLoop loop;
    connect(this, &LocalHttpServer::requestReceived, &loop, [this, count, &loop] {
        if (requests_.size() >= count)
            loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    return requests_.size() >= count;
}

void LocalHttpServer::acceptPending()
{
    while (QTcpSocket *socket = listener_->nextPendingConnection())
        new HttpConnection(this, socket, connectionCount_++);
}

ScriptedReply LocalHttpServer::takeReply(const RecordedRequest &request)
{
    const auto forPath = pathScripts_.find(request.path());
    for (std::deque<ScriptedReply> *queue : {forPath != pathScripts_.end() ? &forPath->second : nullptr, &script_}) {
        if (queue && !queue->empty()) {
            ScriptedReply reply = std::move(queue->front());
            queue->pop_front();
            return reply;
        }
    }
    if (defaultReply_)
        return *defaultReply_;
    return ScriptedReply::text(500, "LocalHttpServer: no scripted reply left for " + request.method + ' ' + request.target);
}

ScriptedReply LocalHttpServer::record(RecordedRequest request)
{
    ScriptedReply reply = takeReply(request);
    requests_.append(std::move(request));
    emit requestReceived(requests_.back());
    return reply;
}

} // namespace ww::test
