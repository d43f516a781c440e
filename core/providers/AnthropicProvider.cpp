/*
 * Builds one Messages API request and turns a successful reply into a ProviderResponse. The
 * inherited correct() calls makeRequest, sends the result and passes the reply to parseReply,
 * which the constructor hands to the base as a plain function pointer. Parsing therefore uses no
 * provider state and depends only on the reply.
 */
#include "core/providers/AnthropicProvider.h"

#include "core/correction/ModelInfo.h"
#include "core/json/JsonMembers.h"

namespace ww {

AnthropicProvider::AnthropicProvider(QUrl endpoint, QString apiKey, QNetworkAccessManager *session,
                                     RequestOptions options)
    : HttpProvider(std::move(apiKey), session, std::move(options), &parseReply), endpoint_(std::move(endpoint))
{
}

PreparedRequest AnthropicProvider::makeRequest(const QString &system, const QString &user, const QString &model,
                                               std::int64_t maxTokens, std::optional<double> temperature) const
{
    QNetworkRequest request = newRequest(endpoint_);
    request.setRawHeader("x-api-key", apiKey().toUtf8());
    request.setRawHeader("anthropic-version", protocolVersion);
    request.setRawHeader("Content-Type", "application/json");

    Json body = Json::object();
    body["model"] = json::textValue(model);
    body["max_tokens"] = maxTokens;
    body["system"] = json::textValue(system);
    body["messages"] = Json::array({Json{{"role", "user"}, {"content", json::textValue(user)}}});
    // Without a temperature the member is left out of the body altogether, not sent as null.
    if (temperature)
        body["temperature"] = *temperature;
    if (model != retiredClaudeModelId)
        body["output_config"] = Json{{"effort", "low"}};

    return {std::move(request), json::serialize(body)};
}

ProviderResponse AnthropicProvider::parseReply(const HttpResponse &response)
{
    const std::optional<Json> json = json::parseObject(response.body);
    if (!json)
        throw unreadableResponse();
    const auto content = json->find("content");
    if (content == json->end() || !content->is_array())
        throw unreadableResponse();
    // Every block is checked before any text is gathered, so one entry that is no object rejects
    // the whole reply, even after valid text blocks.
    for (const Json &block : *content) {
        if (!block.is_object())
            throw unreadableResponse();
    }

    ProviderResponse result;
    for (const Json &block : *content) {
        if (json::stringMember(block, "type") != QStringLiteral("text"))
            continue;
        // A text block without a string is skipped; if no block yields text, the result is an
        // empty string, not an exception.
        if (const std::optional<QString> text = json::stringMember(block, "text"))
            result.text += *text;
    }
    if (const Json *usage = json::objectMember(*json, "usage")) {
        result.inputTokens = json::integralMember(*usage, "input_tokens");
        result.outputTokens = json::integralMember(*usage, "output_tokens");
        // A sum past the 64-bit range has no meaning; leave the total out rather than wrap.
        std::int64_t total = 0;
        // Both counts are needed: 120 in and 30 out give 150, but 120 alone leaves the total
        // unset.
        if (result.inputTokens && result.outputTokens
            && !__builtin_add_overflow(*result.inputTokens, *result.outputTokens, &total))
            result.totalTokens = total;
    }
    result.finishReason = json::stringMember(*json, "stop_reason");
    result.requestId = response.header("request-id");
    return result;
}

} // namespace ww
