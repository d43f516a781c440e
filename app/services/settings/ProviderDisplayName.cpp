#include "app/services/settings/ProviderDisplayName.h"

namespace ww {

QString providerDisplayName(Provider provider)
{
    switch (provider) {
    case Provider::openai:
        return QStringLiteral("OpenAI");
    case Provider::anthropic:
        return QStringLiteral("Anthropic");
    case Provider::mistral:
        return QStringLiteral("Mistral");
    case Provider::openrouter:
        return QStringLiteral("OpenRouter");
    case Provider::apple:
        return QStringLiteral("On this computer");
    }
    return {};
}

} // namespace ww
