#pragma once

#include "core/correction/Enumerations.h"

#include <QUrl>

namespace ww {

// Where the user gets an API key for a provider; for the on-device model, the page about it.
inline QUrl providerKeyURL(Provider provider)
{
    switch (provider) {
    case Provider::openai: return QUrl(QStringLiteral("https://platform.openai.com/api-keys"));
    case Provider::anthropic: return QUrl(QStringLiteral("https://console.anthropic.com/settings/keys"));
    case Provider::mistral: return QUrl(QStringLiteral("https://console.mistral.ai/api-keys"));
    case Provider::openrouter: return QUrl(QStringLiteral("https://openrouter.ai/keys"));
    case Provider::apple: return QUrl(QStringLiteral("https://www.apple.com/apple-intelligence/"));
    }
    return {};
}

} // namespace ww
