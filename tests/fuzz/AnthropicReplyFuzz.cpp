// The Messages reply: readable exactly when "content" is an array of objects; the text is the text
// blocks run together, and the total is the sum of both counts when both are there and it fits.
#include "core/providers/AnthropicProvider.h"
#include "tests/fuzz/ReplyFuzz.h"

using namespace ww::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Reply reply = parseReplyBody(&ww::AnthropicProvider::parseReply, data, size);
    const Json *top = reply.json.is_object() ? &reply.json : nullptr;
    const Json *content = member(top, "content");
    const bool readable = content && content->is_array()
                          && std::all_of(content->begin(), content->end(), [](const Json &b) { return b.is_object(); });
    if (readable != reply.parsed.has_value())
        std::abort();
    if (!reply.parsed)
        return 0;

    const ww::ProviderResponse &parsed = *reply.parsed;
    QString joined;
    for (const Json &block : *content) {
        if (text(member(&block, "type")) == QStringLiteral("text"))
            joined += text(member(&block, "text")).value_or(QString());
    }
    if (parsed.text != joined || parsed.finishReason != text(member(top, "stop_reason"))
        || parsed.requestId != QStringLiteral("msg-1"))
        std::abort();
    const Json *usage = objectMember(top, "usage");
    checkCount(parsed.inputTokens, member(usage, "input_tokens"));
    checkCount(parsed.outputTokens, member(usage, "output_tokens"));
    std::int64_t sum = 0;
    const bool sums = parsed.inputTokens && parsed.outputTokens
                      && !__builtin_add_overflow(*parsed.inputTokens, *parsed.outputTokens, &sum);
    if (parsed.totalTokens != (sums ? std::optional<std::int64_t>(sum) : std::nullopt))
        std::abort();
    return 0;
}
