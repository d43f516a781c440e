#pragma once

#include "core/providers/HttpProvider.h"

#include <QUrl>

namespace ww {

// The chat-completions client of OpenAI, Mistral and OpenRouter.
class OpenAICompatibleProvider final : public HttpProvider {
public:
    OpenAICompatibleProvider(Provider kind, QUrl baseUrl, QString apiKey, QNetworkAccessManager *session,
                             RequestOptions options = {});

    Provider kind() const override { return kind_; }

    // "chat/completions" under the base URL, bearer authorization, the two prompts as messages.
    PreparedRequest makeRequest(const QString &system, const QString &user, const QString &model,
                                std::int64_t maxTokens, std::optional<double> temperature) const override;

    // The first choice's text and finish reason, the usage and the request id of a successful reply.
    static ProviderResponse parseReply(const HttpResponse &response);

private:
    Provider kind_;
    QUrl baseUrl_;
};

} // namespace ww
