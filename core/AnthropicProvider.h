#pragma once

#include "core/CorrectionProvider.h"
#include "core/HttpExchange.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>

namespace ww {

// The client of the Anthropic Messages API.
class AnthropicProvider final : public CorrectionProvider {
public:
    static constexpr const char *protocolVersion = "2023-06-01";
    // The retired model takes no effort setting.
    static constexpr const char16_t *modelWithoutEffort = u"claude-haiku-4-5-20251001";

    AnthropicProvider(QUrl endpoint, QString apiKey, QNetworkAccessManager *session, RequestOptions options = {});

    Provider kind() const override { return Provider::anthropic; }

    QCoro::Task<ProviderResponse> correct(QString system, QString user, QString model, std::int64_t maxTokens,
                                          std::optional<double> temperature, CancellationToken cancel) override;

    // The request of one call: the endpoint, key and version headers, JSON body.
    PreparedRequest makeRequest(const QString &system, const QString &user, const QString &model,
                                std::int64_t maxTokens, std::optional<double> temperature) const;

    // Reads a successful reply: the text blocks run together, the stop reason, the usage and the request id.
    static ProviderResponse parseReply(const HttpResponse &response);

private:
    QUrl endpoint_;
    QString apiKey_;
    QPointer<QNetworkAccessManager> session_;
    RequestOptions options_;
};

} // namespace ww
