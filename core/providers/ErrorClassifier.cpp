/*
 * Sorts failed requests into retry kinds and extracts the service's own explanation from an error
 * body. A Qt reply error first goes through networkErrorCode; the resulting code, or else the HTTP
 * status, then goes to classify. The functions keep no state, so they can be called in any order.
 */
#include "core/providers/ErrorClassifier.h"

#include "core/json/JsonMembers.h"
#include "core/text/TextWhitespace.h"

namespace ww::ErrorClassifier {

RetryKind classify(std::optional<int> status, std::optional<NetworkErrorCode> code)
{
    // A status settles the result even when it is not listed: 500 or 404 gives unknown, whatever
    // the code says.
    if (status) {
        switch (*status) {
        case 400:
            return RetryKind::invalidRequest;
        case 401:
        case 403:
            return RetryKind::authentication;
        case 408:
        case 502:
        case 503:
        case 504:
            return RetryKind::transient;
        case 429:
            return RetryKind::capacity;
        default:
            return RetryKind::unknown;
        }
    }
    if (!code)
        return RetryKind::unknown;
    switch (*code) {
    case NetworkErrorCode::timedOut:
    case NetworkErrorCode::notConnectedToInternet:
    case NetworkErrorCode::networkConnectionLost:
    case NetworkErrorCode::cannotConnectToHost:
    case NetworkErrorCode::cannotFindHost:
        return RetryKind::transient;
    // networkFailure turns cancelled into its own error before it would call classify, so this
    // case matters only to other callers.
    case NetworkErrorCode::cancelled:
    case NetworkErrorCode::other:
        break;
    }
    return RetryKind::unknown;
}

std::optional<QString> message(const QByteArray &body)
{
    const std::optional<Json> json = json::parseObject(body);
    if (!json)
        return std::nullopt;
    // A nested "message" that is no string hides the top-level one.
    const Json *error = json::objectMember(*json, "error");
    // The choice rests on the nested member being present, not on its type: {"error": {"message":
    // 5}, "message": "busy"} gives nothing, while {"error": {}, "message": "busy"} gives "busy".
    const std::optional<QString> candidate = error && error->contains("message")
                                                 ? json::stringMember(*error, "message")
                                                 : json::stringMember(*json, "message");
    if (!candidate)
        return std::nullopt;
    // A message of white space alone counts as none, so statusFailure ends its text with a full
    // stop instead of a colon and a blank.
    QString text = trimmedText(*candidate);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<NetworkErrorCode> networkErrorCode(QNetworkReply::NetworkError error, bool cancelledByCaller)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::OperationCanceledError:
        // The flag decides whether the user sees a cancellation or a time-out, and only the
        // time-out is classified as transient.
        return cancelledByCaller ? NetworkErrorCode::cancelled : NetworkErrorCode::timedOut;
    case E::TimeoutError:
    case E::ProxyTimeoutError:
        return NetworkErrorCode::timedOut;
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
        return NetworkErrorCode::notConnectedToInternet;
    case E::RemoteHostClosedError:
    case E::ProxyConnectionClosedError:
        return NetworkErrorCode::networkConnectionLost;
    case E::ConnectionRefusedError:
    case E::ProxyConnectionRefusedError:
        return NetworkErrorCode::cannotConnectToHost;
    case E::HostNotFoundError:
    case E::ProxyNotFoundError:
        return NetworkErrorCode::cannotFindHost;
    case E::SslHandshakeFailedError:
    case E::BackgroundRequestNotAllowedError:
    case E::TooManyRedirectsError:
    case E::InsecureRedirectError:
    case E::UnknownNetworkError:
    case E::UnknownProxyError:
        return NetworkErrorCode::other;
    // The server answered (a 407 from it included): its status decides.
    case E::NoError:
    // Nothing here does not mean success. For an error in this group beside a status below 400,
    // such as ProtocolFailure with 200, answerOf substitutes NetworkErrorCode::other.
    case E::ProxyAuthenticationRequiredError:
    case E::ContentAccessDenied:
    case E::ContentOperationNotPermittedError:
    case E::ContentNotFoundError:
    case E::AuthenticationRequiredError:
    case E::ContentReSendError:
    case E::ContentConflictError:
    case E::ContentGoneError:
    case E::UnknownContentError:
    case E::ProtocolUnknownError:
    case E::ProtocolInvalidOperationError:
    case E::ProtocolFailure:
    case E::InternalServerError:
    case E::OperationNotImplementedError:
    case E::ServiceUnavailableError:
    case E::UnknownServerError:
        return std::nullopt;
    }
    // Reached only by an error value that no case above names; it counts as a network failure
    // rather than as an answer from the server.
    return NetworkErrorCode::other;
}

} // namespace ww::ErrorClassifier
