#include "app/services/settings/ProviderDisplayName.h"

#include "core/correction/Models.h"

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

QString providerDisplayName(Provider provider, const Localizer &localizer)
{
    return provider == Provider::apple ? localizer.text(QStringLiteral("provider.onDevice")) : providerDisplayName(provider);
}

QString modelDisplayName(const ModelInfo &model, const Localizer &localizer)
{
    const std::optional<ModelInfo> listed = Models::model(model.id);
    if (model.provider == Provider::apple && listed && listed->name == model.name)
        return providerDisplayName(Provider::apple, localizer);
    return model.name;
}

} // namespace ww
