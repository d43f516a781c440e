#include "core/providers/HttpExchange.h"

#include "core/async/FirstResult.h"
#include "core/text/TextWhitespace.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSslConfiguration>
#include <QTextBoundaryFinder>
#include <QThread>

#include <algorithm>
#include <utility>

namespace ww {

QNetworkAccessManager *sharedNetworkSession()
{
    static QPointer<QNetworkAccessManager> session;
    Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
    if (!session)
        session = new QNetworkAccessManager(QCoreApplication::instance());
    return session;
}

void RequestOptions::applyTo(QNetworkRequest &request) const
{
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    // The exchange follows each redirect itself (see send): a redirect to another host would carry the
    // API key there, and one that turns the POST into a GET would drop the request. Qt's own following
    // may end a followed request as an error beside its whole answer when the first hop's connection
    // reports late.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!extraCaCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(extraCaCertificates);
        request.setSslConfiguration(tls);
    }
}

std::optional<QString> HttpResponse::header(QByteArrayView name) const
{
    for (const auto &[headerName, value] : headers) {
        if (QByteArrayView(headerName).compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(value);
    }
    return std::nullopt;
}

namespace {

// Format characters (Unicode Cf) take no room on screen: zero-width spaces and joiners, the soft
// hyphen, the byte-order mark, directional formatting (which also reorders what follows it), tags.
bool isFormatCharacter(char32_t c)
{
    return QChar::category(c) == QChar::Other_Format;
}

bool isSpaceOrControl(QChar c)
{
    return isWhitespaceOrNewline(c) || c.category() == QChar::Other_Control;
}

// The code point that starts at `i`, and how many UTF-16 units it takes.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    return {c.unicode(), 1};
}

// One line: each run of white space, line breaks and control characters becomes one space, format
// characters go, and the ends are trimmed.
QString singleLine(QStringView text)
{
    QString line;
    line.reserve(text.size());
    bool pendingSpace = false;
    for (qsizetype i = 0; i < text.size();) {
        const auto [point, units] = codePointAt(text, i);
        const QStringView character = text.sliced(i, units);
        i += units;
        if (isFormatCharacter(point))
            continue;
        if (isSpaceOrControl(character.front())) {
            pendingSpace = !line.isEmpty();
            continue;
        }
        if (pendingSpace)
            line += QLatin1Char(' ');
        pendingSpace = false;
        line += character;
    }
    return line;
}

} // namespace

namespace {

// At most maxServiceMessageLength units, cut at a character boundary and marked with an ellipsis.
QString shortened(QString text)
{
    if (text.size() <= maxServiceMessageLength)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(maxServiceMessageLength - 1);
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    text.truncate(std::max<qsizetype>(graphemes.position(), 0));
    return trimmedText(text) + QChar(0x2026);
}

} // namespace

CorrectionError statusFailure(int status, const QByteArray &body, const QString &apiKey)
{
    QString text = QStringLiteral("Request failed (HTTP %1)").arg(status);
    // Redacted after the clean-up, which could join a key split by a hidden character, and before the
    // cut, which could leave part of a key.
    const QString message =
        singleLine(ErrorClassifier::message(body.first(std::min(body.size(), maxErrorBodyBytes))).value_or(QString()));
    if (!message.isEmpty())
        text += QStringLiteral(": ") + shortened(redactKey(message, apiKey));
    else
        text += QLatin1Char('.');
    return CorrectionError(text, ErrorClassifier::classify(status, std::nullopt));
}

CorrectionError networkFailure(NetworkErrorCode code)
{
    switch (code) {
    case NetworkErrorCode::cancelled:
        return CorrectionError::cancelled();
    case NetworkErrorCode::timedOut:
        return CorrectionError(QStringLiteral("Correction timed out. Please try again."),
                               ErrorClassifier::classify(std::nullopt, code));
    default:
        return CorrectionError(QStringLiteral("Network error. Check your connection and try again."),
                               ErrorClassifier::classify(std::nullopt, code));
    }
}

CorrectionError redirectNotFollowed()
{
    return CorrectionError(QStringLiteral("The provider redirected the request to another address. The redirect was not followed."),
                           RetryKind::unknown);
}

CorrectionError unreadableResponse()
{
    return CorrectionError(QStringLiteral("The provider returned an unreadable response."), RetryKind::unknown);
}

namespace {

enum class ReplyEnd { finished, tooLarge, gone };

// Only a redirect that keeps the request as it is, to the same scheme, host and port: for a POST a
// 307 or 308. Any other would carry the key elsewhere or turn the POST into a GET without its body.
bool followsAsSent(const QNetworkReply &reply, const QUrl &target, PreparedRequest::Method method)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool keepsRequest = status == 307 || status == 308
        || (method == PreparedRequest::Method::get && (status == 301 || status == 302 || status == 303));
    const QUrl origin = reply.request().url();
    return keepsRequest && target.scheme() == origin.scheme() && target.host() == origin.host()
        && target.port(origin.scheme() == u"https" ? 443 : 80) == origin.port(origin.scheme() == u"https" ? 443 : 80);
}

// Owns a reply for the length of one exchange and collects its body as it arrives. Every connection
// has `receiver` as its context, so when the exchange is dropped while the reply runs our handlers go
// before the abort and nothing resumes a coroutine that is gone. The manager deletes its replies when
// it is destroyed itself: `reply` then reads null. The reply can be deleted here at once: the exchange
// is resumed from the event loop, never inside one of the reply's signals.
struct ReplyOwner {
    QPointer<QNetworkReply> reply;
    QObject receiver;
    QByteArray body;
    FirstResult<ReplyEnd> done;

    // False once the body has grown past the cap.
    bool takeAvailable()
    {
        body += reply->read(maxReplyBytes + 1 - body.size());
        return body.size() <= maxReplyBytes;
    }

    ~ReplyOwner()
    {
        if (!reply)
            return;
        QObject::disconnect(reply, nullptr, &receiver, nullptr);
        if (reply->isRunning())
            reply->abort();
        delete reply.data();
    }
};

// The answer of a reply that ended as no redirect, or the failure it makes.
HttpResponse answerOf(QNetworkReply &reply, ReplyOwner &owner, const QString &apiKey, const CancellationToken &cancel)
{
    const QVariant statusAttribute = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.toInt();
    std::optional<NetworkErrorCode> code = ErrorClassifier::networkErrorCode(reply.error(), cancel.isCancelled());
    // Qt derives an error from the status only from 400 on. Beside a lower status (or none) an error
    // means the body did not arrive whole, e.g. one that does not decompress.
    const bool errorFromStatus = statusAttribute.isValid() && status >= 400;
    if (!code && reply.error() != QNetworkReply::NoError && !errorFromStatus)
        code = NetworkErrorCode::other;
    if (code)
        throw ExchangeFailure(networkFailure(*code), std::nullopt, {}, code);
    if (!statusAttribute.isValid())
        throw unreadableResponse();

    if (!owner.takeAvailable())
        throw networkFailure(NetworkErrorCode::other);
    if (status < 200 || status > 299)
        throw ExchangeFailure(statusFailure(status, owner.body, apiKey), status, owner.body, std::nullopt);
    return HttpResponse{status, reply.rawHeaderPairs(), std::move(owner.body)};
}

} // namespace

QCoro::Task<HttpResponse> send(PreparedRequest request, QPointer<QNetworkAccessManager> session, QString apiKey,
                               CancellationToken cancel)
{
    QNetworkRequest hop = request.request;
    for (int redirects = 0;; ++redirects) {
        if (cancel.isCancelled())
            throw networkFailure(NetworkErrorCode::cancelled);
        if (!session)
            throw networkFailure(NetworkErrorCode::other);
        ReplyOwner owner;
        owner.reply = request.method == PreparedRequest::Method::get ? session->get(hop) : session->post(hop, request.body);
        QObject::connect(owner.reply, &QNetworkReply::finished, &owner.receiver,
                         [&owner] { owner.done.resume(ReplyEnd::finished); });
        QObject::connect(owner.reply, &QObject::destroyed, &owner.receiver, [&owner] { owner.done.resume(ReplyEnd::gone); });
        QObject::connect(owner.reply, &QIODevice::readyRead, &owner.receiver, [&owner] {
            if (!owner.takeAvailable() && owner.done.resume(ReplyEnd::tooLarge))
                owner.reply->abort();
        });
        {
            // The callback may run on any thread. It posts to the receiver, which outlives the
            // registration, and the abort checks on the reply's own thread that the reply still exists.
            const CancellationRegistration registration = cancel.onCancel([&owner] {
                QMetaObject::invokeMethod(
                    &owner.receiver,
                    [&owner] {
                        if (owner.reply)
                            owner.reply->abort();
                    },
                    Qt::QueuedConnection);
            });
            const ReplyEnd end = co_await owner.done.wait();
            if (end == ReplyEnd::gone || !owner.reply)
                throw networkFailure(NetworkErrorCode::cancelled);
            if (end == ReplyEnd::tooLarge)
                throw networkFailure(NetworkErrorCode::other);
        }
        QNetworkReply *reply = owner.reply;
        const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
        if (target.isValid() && reply->error() == QNetworkReply::NoError) {
            const QUrl next = reply->url().resolved(target.toUrl());
            if (redirects >= maxRedirects || !followsAsSent(*reply, next, request.method))
                throw redirectNotFollowed();
            hop.setUrl(next);
            continue;
        }
        co_return answerOf(*reply, owner, apiKey, cancel);

    }
}

} // namespace ww
