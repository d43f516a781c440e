#pragma once

#include "core/correction/Correction.h"
#include "core/providers/ErrorClassifier.h"
#include "core/providers/KeyRedaction.h"
#include "core/async/Cancellation.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace ww {

// The application-wide network access manager, made on first use on the main thread and owned by the
// application object. One manager for every provider lets keep-alive and HTTP/2 reuse its connections.
QNetworkAccessManager *sharedNetworkSession();

// How a provider's requests travel. The application always uses the defaults; tests hand in a short
// time-out and the certificate of their local server.
struct RequestOptions {
    // Qt aborts a transfer that stays idle this long.
    std::chrono::milliseconds timeout{30000};
    // Trusted in addition to the system's certificates.
    QList<QSslCertificate> extraCaCertificates;

    // Sets the time-out and, when there are extra certificates, the TLS configuration that trusts them.
    void applyTo(QNetworkRequest &request) const;
};

// A request ready to be sent: posted with its body, or a GET that has none.
struct PreparedRequest {
    enum class Method { post, get };

    QNetworkRequest request;
    QByteArray body;
    Method method = Method::post;
};

// A successful reply: status 200 to 299.
struct HttpResponse {
    int status = 0;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray body;

    // The first header of that name, names compared without regard to case.
    std::optional<QString> header(QByteArrayView name) const;
};

// The most a reply body may hold once decompressed: well above the largest real answer (100,000 UTF-16
// units, every one escaped as \uXXXX, are 600 KB). A longer body ends the request as a network failure.
inline constexpr qsizetype maxReplyBytes = 4 * 1024 * 1024;

// The most of an unsuccessful reply's body that is decoded for the service's message: its error
// objects are a few hundred bytes, and a longer body is cut (and then reads as no message) rather
// than parsed and searched for the key whole.
inline constexpr qsizetype maxErrorBodyBytes = 64 * 1024;

// The most redirects one exchange follows.
inline constexpr int maxRedirects = 5;

// The most of a service's error message that is shown and stored, in UTF-16 units.
inline constexpr qsizetype maxServiceMessageLength = 300;

// A failed exchange with what its message leaves out: the HTTP status and body of an unsuccessful
// answer, or the network failure of a request that got none. Callers that only show the failure
// catch it as the CorrectionError it is.
class ExchangeFailure : public CorrectionError {
public:
    ExchangeFailure(CorrectionError error, std::optional<int> status, QByteArray body,
                    std::optional<NetworkErrorCode> networkError)
        : CorrectionError(std::move(error)), status_(status), body_(std::move(body)), networkError_(networkError)
    {
    }

    std::optional<int> status() const { return status_; }
    const QByteArray &body() const { return body_; }
    std::optional<NetworkErrorCode> networkError() const { return networkError_; }

private:
    std::optional<int> status_;
    QByteArray body_;
    std::optional<NetworkErrorCode> networkError_;
};

// Sends `request` and gives the reply when its status is 200 to 299. Every other outcome is a
// CorrectionError: the service's message (with the key redacted) for an HTTP status, a fixed text for
// a network failure or a redirect it did not follow (an HTTP status or a network failure as an
// ExchangeFailure), "Correction cancelled." when `cancel` fired or the session was destroyed first.
// Only a redirect to the same scheme, host and port is followed, at most maxRedirects of them: for a
// POST a 307 or 308, for a GET any.
// The body is read as it arrives and never held beyond maxReplyBytes. `apiKey` is used only for redaction.
QCoro::Task<HttpResponse> send(PreparedRequest request, QPointer<QNetworkAccessManager> session, QString apiKey,
                               CancellationToken cancel);

// The failure for an unsuccessful HTTP status and its body. The service's message is made one line
// without control or format characters (Unicode Cf), redacted, and cut to maxServiceMessageLength;
// only the first maxErrorBodyBytes of the body are decoded.
CorrectionError statusFailure(int status, const QByteArray &body, const QString &apiKey);

// The failure for a request that got no usable answer.
CorrectionError networkFailure(NetworkErrorCode code);

// A redirect the exchange did not follow: to another server, one that would not resend the request as
// it is, or one too many.
CorrectionError redirectNotFollowed();

CorrectionError unreadableResponse();

} // namespace ww
