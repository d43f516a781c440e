#pragma once

#include "core/correction/Enumerations.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <optional>

namespace ww {

// Why a request failed below HTTP. Qt reports every failed name lookup as HostNotFoundError, so
// there is no separate case for a failed DNS lookup.
enum class NetworkErrorCode {
    timedOut,
    notConnectedToInternet,
    networkConnectionLost,
    cannotConnectToHost,
    cannotFindHost,
    cancelled,
    other, // a TLS failure among them
};

namespace ErrorClassifier {

// When a status is given the code is not looked at; neither gives `unknown`.
RetryKind classify(std::optional<int> status, std::optional<NetworkErrorCode> code);

// The service's own error message in a reply body, trimmed; nothing when there is none worth showing.
std::optional<QString> message(const QByteArray &body);

// The one table from Qt's reply errors to ours. Nothing when the server answered and its HTTP status
// tells the outcome. Qt ends both our own abort and its transfer time-out with OperationCanceledError;
// `cancelledByCaller` tells them apart.
std::optional<NetworkErrorCode> networkErrorCode(QNetworkReply::NetworkError error, bool cancelledByCaller);

} // namespace ErrorClassifier

} // namespace ww
