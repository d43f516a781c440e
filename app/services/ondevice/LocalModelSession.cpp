/*
 * Sends one chat completion to the local model server and turns the outcome into an answer, an
 * OnDeviceFailure or OperationCancelled. respond rejects a cancelled call or an unusable address,
 * builds the request and passes it with copies of the members to the coroutine exchange. That
 * resolves the host, compares the route with what the user was told, tries the addresses in order
 * and parses the reply. failureOf sorts the transport errors that end the attempts.
 */
#include "app/services/ondevice/LocalModelSession.h"

#include "app/services/settings/LocalModelAddress.h"
#include "core/json/JsonMembers.h"
#include "core/providers/OpenAICompatibleProvider.h"

namespace ww {

namespace {

// The servers word it in their own ways: "context_length_exceeded" (the OpenAI API's code),
// "exceed_context_size_error", "maximum context length is 4096 tokens", "exceeds the context window".
bool tellsContextExceeded(const QByteArray &body)
{
    // Lowercased first, so "Context Window" matches as well.
    const QByteArray text = body.toLower();
    return text.contains("context_length_exceeded") || text.contains("exceed_context_size")
        || text.contains("context length") || text.contains("context size") || text.contains("context window");
}

// Takes its parameters by value: the coroutine frame owns them across each suspension, and nothing
// here reaches back into the LocalModelSession.
QCoro::Task<OnDeviceAnswer> exchange(PreparedRequest request, QPointer<QNetworkAccessManager> session,
                                     HostResolver resolve, QString address,
                                     std::shared_ptr<const OnDeviceAvailability> told, CancellationToken cancel)
{
    const QUrl url = request.request.url();
    const LocalModelRoute route = co_await routeTo(url, std::move(resolve));
    // The resolver gets no cancellation token, so a cancel during the lookup is noticed only here,
    // before any text is sent.
    if (cancel.isCancelled())
        throw OperationCancelled();
    if (route.kind == LocalModelRoute::Kind::unresolved)
        throw OnDeviceFailure(OnDeviceFailure::Kind::unavailable);
    // The name resolved elsewhere since the user was told the text stays on this computer.
    if (route.kind == LocalModelRoute::Kind::elsewhere && told
        && !sendsElsewhere(address, told->address(), told->toldLeavesThisComputer()))
        throw OnDeviceFailure(OnDeviceFailure::Kind::unavailable);
    HttpResponse response;
    // The loop has no condition of its own: it ends by break or throw, and the catch below checks
    // the bound. With two addresses, a refusal at index 0 moves on to 1; a refusal at 1 throws, as
    // 2 < 2 is false.
    for (qsizetype tried = 0;; ++tried) {
        // Each attempt starts from the original request, whose URL still holds the host name.
        // Aiming an already aimed one would put the previous IP address in the Host header.
        PreparedRequest attempt{route.aimed(request.request, tried), request.body, request.method};
        try {
            const QString noKey;
            response = co_await send(std::move(attempt), session, noKey, cancel);
            break;
        } catch (const ExchangeFailure &failure) {
            // Checked before the error is sorted, so a failure that arrives after a cancel counts
            // as the cancel and starts no further attempt.
            if (cancel.isCancelled())
                throw OperationCancelled();
            // A refused connection delivered nothing: the server may listen on another checked address.
            if (failure.networkError() == NetworkErrorCode::cannotConnectToHost && tried + 1 < route.addresses.size())
                continue;
            // Errors other than a refused connection are not retried at another address, since the
            // server may already have received the text.
            throw OnDeviceFailure(LocalModelSession::failureOf(failure));
        } catch (const CorrectionError &) {
            if (cancel.isCancelled())
                throw OperationCancelled();
            throw OnDeviceFailure(OnDeviceFailure::Kind::other);
        }
    }
    ProviderResponse reply;
    try {
        // A reply that arrived but cannot be parsed ends the call as other; no further address is
        // tried.
        reply = OpenAICompatibleProvider::parseReply(response);
    } catch (const CorrectionError &) {
        throw OnDeviceFailure(OnDeviceFailure::Kind::other);
    }
    co_return OnDeviceAnswer{std::move(reply.text), reply.inputTokens, reply.outputTokens};
}

} // namespace

LocalModelSession::LocalModelSession(QString address, QString model, QPointer<QNetworkAccessManager> session,
                                     RequestOptions options, HostResolver resolve,
                                     std::shared_ptr<const OnDeviceAvailability> told)
    : address_(std::move(address)), model_(std::move(model)), session_(std::move(session)), options_(std::move(options)),
      resolve_(std::move(resolve)), told_(std::move(told))
{
}

PreparedRequest LocalModelSession::makeRequest(const QString &instructions, const QString &prompt,
                                               std::optional<double> temperature) const
{
    QNetworkRequest request(localModelEndpoint(address_, u"chat/completions"));
    options_.applyTo(request);
    request.setRawHeader("Content-Type", "application/json");

    Json body = Json::object();
    body["model"] = json::textValue(model_);
    body["messages"] = Json::array({
        Json{{"role", "system"}, {"content", json::textValue(instructions)}},
        Json{{"role", "user"}, {"content", json::textValue(prompt)}},
    });
    // exchange parses one complete response, so the answer must not come as a stream of pieces.
    body["stream"] = false;
    // Without a value the member is left out, not sent as null.
    if (temperature)
        body["temperature"] = *temperature;
    return {std::move(request), json::serialize(body)};
}

QCoro::Task<OnDeviceAnswer> LocalModelSession::respond(QString instructions, QString prompt,
                                                       std::optional<double> temperature, CancellationToken cancel)
{
    if (cancel.isCancelled())
        throw OperationCancelled();
    // Fails before any lookup or request when the address gives no URL.
    if (localModelUrl(address_).isEmpty())
        throw OnDeviceFailure(OnDeviceFailure::Kind::unavailable);
    PreparedRequest request = makeRequest(instructions, prompt, temperature);
    // The members are copied into the call, which keeps the base class's rule that a started task
    // does not need its session object.
    co_return co_await exchange(std::move(request), session_, resolve_, address_, told_, std::move(cancel));
}

OnDeviceFailure::Kind LocalModelSession::failureOf(const ExchangeFailure &failure)
{
    // A status means the server answered, so it alone decides, with the body; the network error
    // counts only without one.
    if (const std::optional<int> status = failure.status()) {
        if (*status == 429 || *status == 503)
            return OnDeviceFailure::Kind::rateLimited;
        // The order matters: a 429 that mentions the context length is already rateLimited above.
        // A 400 with "maximum context length is 4096 tokens" gives contextSizeExceeded, while a
        // 500 with the same body gives other.
        if (*status >= 400 && *status < 500 && tellsContextExceeded(failure.body()))
            return OnDeviceFailure::Kind::contextSizeExceeded;
        return OnDeviceFailure::Kind::other;
    }
    if (failure.networkError() == NetworkErrorCode::cannotConnectToHost
        || failure.networkError() == NetworkErrorCode::cannotFindHost)
        return OnDeviceFailure::Kind::unavailable;
    return OnDeviceFailure::Kind::other;
}

} // namespace ww
