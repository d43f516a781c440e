// The chat-completions reply: readable exactly when the first of a non-empty array of choice objects
// has a message object with a string content; that content is the text, unchanged, and no count is
// made up from the others.
#include "core/providers/OpenAICompatibleProvider.h"
#include "tests/fuzz/ReplyFuzz.h"

using namespace ww::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Reply reply = parseReplyBody(&ww::OpenAICompatibleProvider::parseReply, data, size);
    const Json *top = reply.json.is_object() ? &reply.json : nullptr;
    const Json *choices = member(top, "choices");
    const bool choiceObjects = choices && choices->is_array() && !choices->empty()
                               && std::all_of(choices->begin(), choices->end(), [](const Json &c) { return c.is_object(); });
    const Json *choice = choiceObjects ? &choices->front() : nullptr;
    const std::optional<QString> content = text(member(member(choice, "message"), "content"));
    if (content.has_value() != reply.parsed.has_value())
        std::abort();
    if (!reply.parsed)
        return 0;

    const ww::ProviderResponse &parsed = *reply.parsed;
    if (parsed.text != *content || parsed.finishReason != text(member(choice, "finish_reason"))
        || parsed.requestId != QStringLiteral("req-1"))
        std::abort();
    const Json *usage = objectMember(top, "usage");
    checkCount(parsed.inputTokens, member(usage, "prompt_tokens"));
    checkCount(parsed.outputTokens, member(usage, "completion_tokens"));
    checkCount(parsed.totalTokens, member(usage, "total_tokens"));
    return 0;
}
