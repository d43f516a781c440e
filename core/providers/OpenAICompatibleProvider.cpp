/*
 * Turns a system and a user prompt into a chat-completions request, and an HTTP reply into a
 * ProviderResponse. The constructor hands the static parseReply to the HttpProvider base as a
 * function pointer, so it works from the response alone and reads no provider state. The provider
 * kind only affects which limit members makeRequest writes.
 */
#include "core/providers/OpenAICompatibleProvider.h"

#include "core/correction/ModelInfo.h"
#include "core/json/JsonMembers.h"

namespace ww {

OpenAICompatibleProvider::OpenAICompatibleProvider(Provider kind, QUrl baseUrl, QString apiKey,
                                                   QNetworkAccessManager *session, RequestOptions options)
    : HttpProvider(std::move(apiKey), session, std::move(options), &parseReply), kind_(kind),
      baseUrl_(std::move(baseUrl))
{
}

PreparedRequest OpenAICompatibleProvider::makeRequest(const QString &system, const QString &user,
                                                      const QString &model, std::int64_t maxTokens,
                                                      std::optional<double> temperature) const
{
    QUrl url = baseUrl_;
    QString path = url.path();
    // The slash is added only when missing, so a base path of "/v1" or "/v1/" gives
    // "/v1/chat/completions" either way.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("chat/completions"));

    QNetworkRequest request = newRequest(url);
    request.setRawHeader("Authorization", QByteArrayLiteral("Bearer ") + apiKey().toUtf8());
    request.setRawHeader("Content-Type", "application/json");

    Json body = Json::object();
    body["model"] = json::textValue(model);
    body["messages"] = Json::array({
        Json{{"role", "system"}, {"content", json::textValue(system)}},
        Json{{"role", "user"}, {"content", json::textValue(user)}},
    });
    // OpenAI's reasoning models take another limit member and no other than minimal reasoning.
    if (kind_ == Provider::openai && isOpenAIReasoningModel(model)) {
        body["max_completion_tokens"] = maxTokens;
        body["reasoning_effort"] = "none";
    } else {
        body["max_tokens"] = maxTokens;
    }
    // Without a value the member is left out altogether, not sent as null.
    if (temperature)
        body["temperature"] = *temperature;

    return {std::move(request), json::serialize(body)};
}

ProviderResponse OpenAICompatibleProvider::parseReply(const HttpResponse &response)
{
    const std::optional<Json> json = json::parseObject(response.body);
    if (!json)
        throw unreadableResponse();
    const auto choices = json->find("choices");
    if (choices == json->end() || !choices->is_array() || choices->empty())
        throw unreadableResponse();
    // Only the first choice is read, but one element that is not an object, at any position,
    // rejects the whole reply.
    for (const Json &element : *choices) {
        if (!element.is_object())
            throw unreadableResponse();
    }
    const Json &choice = choices->front();
    const Json *message = json::objectMember(choice, "message");
    const std::optional<QString> content = message ? json::stringMember(*message, "content") : std::nullopt;
    // A missing message, or content that is absent, null or not a string, ends here; an empty
    // string passes as text.
    if (!content)
        throw unreadableResponse();

    ProviderResponse result;
    result.text = *content;
    // Usage is optional: a reply without it is still accepted, and a count that is not a whole
    // number does not fail the reply.
    if (const Json *usage = json::objectMember(*json, "usage")) {
        result.inputTokens = json::integralMember(*usage, "prompt_tokens");
        result.outputTokens = json::integralMember(*usage, "completion_tokens");
        result.totalTokens = json::integralMember(*usage, "total_tokens");
    }
    result.finishReason = json::stringMember(choice, "finish_reason");
    result.requestId = response.header("x-request-id");
    return result;
}

} // namespace ww
