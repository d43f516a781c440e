#pragma once

#include "core/correction/CorrectionProvider.h"
#include "core/providers/HttpExchange.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <memory>

namespace ww {

// Where the providers send their requests. The application only ever uses `publicServices()`; the
// values are compiled in and nothing in the settings or the environment changes them. Tests build
// their own to reach a local server.
struct ProviderEndpoints {
    QUrl openaiBase;
    QUrl mistralBase;
    QUrl openrouterBase;
    QUrl anthropicMessages;
    RequestOptions options;

    static ProviderEndpoints publicServices();
};

// The provider for `kind`, sending through `session` (the application passes sharedNetworkSession()).
// The key is used trimmed, and one holding a control character fails every call unsent. For apple
// it gives a provider that always fails: the app builds the on-device provider itself.
std::shared_ptr<CorrectionProvider> makeProvider(Provider kind, QString apiKey, QNetworkAccessManager *session);

// The same with other endpoints and request options, for tests.
std::shared_ptr<CorrectionProvider> makeProvider(Provider kind, QString apiKey, QNetworkAccessManager *session,
                                                 const ProviderEndpoints &endpoints);

} // namespace ww
