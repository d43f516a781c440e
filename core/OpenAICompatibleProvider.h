#pragma once

#include "core/CorrectionProvider.h"
#include "core/HttpExchange.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>

namespace ww {

// The chat-completions client of OpenAI, Mistral and OpenRouter.
class OpenAICompatibleProvider final : public CorrectionProvider {
public:
    OpenAICompatibleProvider(Provider kind, QUrl baseUrl, QString apiKey, QNetworkAccessManager *session,
                             RequestOptions options = {});

    Provider kind() const override { return kind_; }

    QCoro::Task<ProviderResponse> correct(QString system, QString user, QString model, std::int64_t maxTokens,
                                          std::optional<double> temperature, CancellationToken cancel) override;

    // The request of one call: "chat/completions" under the base URL, bearer authorization, JSON body.
    PreparedRequest makeRequest(const QString &system, const QString &user, const QString &model,
                                std::int64_t maxTokens, std::optional<double> temperature) const;

    // Reads a successful reply: the first choice's text and finish reason, the usage and the request id.
    static ProviderResponse parseReply(const HttpResponse &response);

private:
    Provider kind_;
    QUrl baseUrl_;
    QString apiKey_;
    QPointer<QNetworkAccessManager> session_;
    RequestOptions options_;
};

} // namespace ww
