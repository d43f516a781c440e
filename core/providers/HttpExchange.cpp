#include "core/providers/HttpExchange.h"

#include "core/async/FirstResult.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSslConfiguration>
#include <QThread>

#include <memory>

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
    // A redirect to another host would carry the API key there: only same-origin redirects are followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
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

QString redactKey(QString text, const QString &apiKey)
{
    if (!apiKey.isEmpty())
        text.replace(apiKey, QStringLiteral("[redacted]"), Qt::CaseSensitive);
    return text;
}

CorrectionError statusFailure(int status, const QByteArray &body, const QString &apiKey)
{
    QString text = QStringLiteral("Request failed (HTTP %1)").arg(status);
    if (const std::optional<QString> message = ErrorClassifier::message(body))
        text += QStringLiteral(": ") + redactKey(*message, apiKey);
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

CorrectionError unreadableResponse()
{
    return CorrectionError(QStringLiteral("The provider returned an unreadable response."), RetryKind::unknown);
}

namespace {

// Owns a reply for the length of one exchange. Should the exchange be dropped while the reply runs,
// our handler is disconnected before the abort, so nothing resumes a coroutine that is gone.
// The reply can be deleted at once: the exchange is resumed from the event loop, never inside one of
// the reply's signals.
struct ReplyOwner {
    QNetworkReply *reply = nullptr;
    QMetaObject::Connection finished;

    ~ReplyOwner()
    {
        QObject::disconnect(finished);
        if (reply->isRunning())
            reply->abort();
        delete reply;
    }
};

} // namespace

QCoro::Task<HttpResponse> send(PreparedRequest request, QPointer<QNetworkAccessManager> session, QString apiKey,
                               CancellationToken cancel)
{
    if (cancel.isCancelled())
        throw networkFailure(NetworkErrorCode::cancelled);
    if (!session)
        throw networkFailure(NetworkErrorCode::other);

    ReplyOwner owner{session->post(request.request, request.body), {}};
    QNetworkReply *reply = owner.reply;
    FirstResult<bool> done;
    owner.finished = QObject::connect(reply, &QNetworkReply::finished, [done]() mutable { done.resume(true); });
    {
        // The callback may run on any thread; the abort runs on the reply's own. The registration ends
        // before the reply is deleted, and a queued call to a deleted reply is dropped.
        const CancellationRegistration registration = cancel.onCancel(
            [reply] { QMetaObject::invokeMethod(reply, [reply] { reply->abort(); }, Qt::QueuedConnection); });
        co_await done.wait();
    }

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.toInt();
    std::optional<NetworkErrorCode> code = ErrorClassifier::networkErrorCode(reply->error(), cancel.isCancelled());
    // Qt derives an error from the status only from 400 on. Beside a lower status (or none) an error
    // means the body did not arrive whole, e.g. one that does not decompress.
    const bool errorFromStatus = statusAttribute.isValid() && status >= 400;
    if (!code && reply->error() != QNetworkReply::NoError && !errorFromStatus)
        code = NetworkErrorCode::other;
    if (code)
        throw networkFailure(*code);
    if (!statusAttribute.isValid())
        throw unreadableResponse();

    QByteArray body = reply->readAll();
    if (status < 200 || status > 299)
        throw statusFailure(status, body, apiKey);
    co_return HttpResponse{status, reply->rawHeaderPairs(), std::move(body)};
}

} // namespace ww
