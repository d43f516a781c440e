/*
 * Maps a provider kind to a concrete client and the endpoint it sends to. The short makeProvider
 * fills in the public endpoints and calls the long one, where the choice is made. Three kinds
 * share one client class and differ in base URL and the kind passed along.
 */
#include "core/providers/ProviderFactory.h"

#include "core/providers/AnthropicProvider.h"
#include "core/providers/OpenAICompatibleProvider.h"
#include "core/providers/UnavailableProvider.h"

namespace ww {

ProviderEndpoints ProviderEndpoints::publicServices()
{
    // The order must follow the members of ProviderEndpoints: the four URLs have one type, so a
    // swap would still compile. The first three are bases that get "chat/completions" appended,
    // while the last already names its full path.
    return {
        QUrl(QStringLiteral("https://api.openai.com/v1")),
        QUrl(QStringLiteral("https://api.mistral.ai/v1")),
        QUrl(QStringLiteral("https://openrouter.ai/api/v1")),
        QUrl(QStringLiteral("https://api.anthropic.com/v1/messages")),
        RequestOptions{},
    };
}

std::shared_ptr<CorrectionProvider> makeProvider(Provider kind, QString apiKey, QNetworkAccessManager *session)
{
    return makeProvider(kind, std::move(apiKey), session, ProviderEndpoints::publicServices());
}

std::shared_ptr<CorrectionProvider> makeProvider(Provider kind, QString apiKey, QNetworkAccessManager *session,
                                                 const ProviderEndpoints &endpoints)
{
    switch (kind) {
    case Provider::openai:
        // The kind goes along because makeRequest chooses the limit members by it.
        return std::make_shared<OpenAICompatibleProvider>(kind, endpoints.openaiBase, std::move(apiKey), session,
                                                          endpoints.options);
    case Provider::mistral:
        return std::make_shared<OpenAICompatibleProvider>(kind, endpoints.mistralBase, std::move(apiKey), session,
                                                          endpoints.options);
    case Provider::openrouter:
        return std::make_shared<OpenAICompatibleProvider>(kind, endpoints.openrouterBase, std::move(apiKey), session,
                                                          endpoints.options);
    case Provider::anthropic:
        return std::make_shared<AnthropicProvider>(endpoints.anthropicMessages, std::move(apiKey), session,
                                                   endpoints.options);
    case Provider::apple:
        // Leaves the switch for the failing provider below, so the caller gets an object here too,
        // not a null pointer.
        break;
    }
    return std::make_shared<UnavailableProvider>(
        Provider::apple, QStringLiteral("The on-device provider is created by the app, not by the core package."));
}

} // namespace ww
