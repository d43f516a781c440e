#pragma once

#include "core/providers/HttpProvider.h"

#include <QUrl>

namespace ww {

// The client of the Anthropic Messages API.
class AnthropicProvider final : public HttpProvider {
public:
    static constexpr const char *protocolVersion = "2023-06-01";

    AnthropicProvider(QUrl endpoint, QString apiKey, QNetworkAccessManager *session, RequestOptions options = {});

    Provider kind() const override { return Provider::anthropic; }

    // The endpoint, the key and version headers, the system prompt and one user message.
    PreparedRequest makeRequest(const QString &system, const QString &user, const QString &model,
                                std::int64_t maxTokens, std::optional<double> temperature) const override;

    // The text blocks run together, the stop reason, the usage and the request id of a successful reply.
    static ProviderResponse parseReply(const HttpResponse &response);

private:
    QUrl endpoint_;
};

} // namespace ww
