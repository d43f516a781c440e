#pragma once

#include "core/correction/CorrectionProvider.h"
#include "core/providers/HttpExchange.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace ww {

// What the HTTP clients share: the key, the session and the request options, and one request per call
// that the client builds and whose successful reply it reads. The key is used trimmed; one that holds a
// control character fails every call before anything is sent.
class HttpProvider : public CorrectionProvider {
public:
    using ReplyParser = ProviderResponse (*)(const HttpResponse &);

    QCoro::Task<ProviderResponse> correct(QString system, QString user, QString model, std::int64_t maxTokens,
                                          std::optional<double> temperature, CancellationToken cancel) final;

    // The request of one call, without sending it.
    virtual PreparedRequest makeRequest(const QString &system, const QString &user, const QString &model,
                                        std::int64_t maxTokens, std::optional<double> temperature) const = 0;

protected:
    HttpProvider(QString apiKey, QNetworkAccessManager *session, RequestOptions options, ReplyParser parseReply);

    const QString &apiKey() const { return apiKey_; }
    // A request for `url` with the time-out and TLS options applied.
    QNetworkRequest newRequest(const QUrl &url) const;

private:
    QString apiKey_;
    QPointer<QNetworkAccessManager> session_;
    RequestOptions options_;
    ReplyParser parseReply_;
};

} // namespace ww
