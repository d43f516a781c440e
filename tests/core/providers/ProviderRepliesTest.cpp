#include "core/providers/AnthropicProvider.h"
#include "core/providers/ErrorClassifier.h"
#include "core/providers/OpenAICompatibleProvider.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace ww;

namespace ww {
void PrintTo(const ProviderResponse &r, std::ostream *os)
{
    const auto count = [](std::optional<std::int64_t> n) { return n ? std::to_string(*n) : std::string("-"); };
    *os << '"' << r.text.toStdString() << "\" " << count(r.inputTokens) << '/' << count(r.outputTokens) << '/'
        << count(r.totalTokens) << " finish=" << r.finishReason.value_or(QStringLiteral("-")).toStdString()
        << " id=" << r.requestId.value_or(QStringLiteral("-")).toStdString();
}
} // namespace ww

namespace {

using Parse = ProviderResponse (*)(const HttpResponse &);

// The parsed reply, or nothing when it was refused as unreadable (any other outcome fails the test).
std::optional<ProviderResponse> parsed(Parse parse, const char *body, QList<QNetworkReply::RawHeaderPair> headers = {})
{
    try {
        return parse(HttpResponse{200, std::move(headers), QByteArray(body)});
    } catch (const CorrectionError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("The provider returned an unreadable response."));
        EXPECT_EQ(error.retryKind(), RetryKind::unknown);
    }
    return std::nullopt;
}

ProviderResponse answer(const char *text, std::optional<std::int64_t> input = {}, std::optional<std::int64_t> output = {},
                        std::optional<std::int64_t> total = {}, std::optional<QString> finish = {},
                        std::optional<QString> requestId = {})
{
    return ProviderResponse{QString::fromUtf8(text), input, output, total, std::move(finish), std::move(requestId)};
}

struct Case {
    const char *body;
    std::optional<ProviderResponse> expected; // nothing: unreadable
};

} // namespace

TEST(OpenAIReply, ReadsTheFirstChoiceAndTheUsage)
{
    const char *full = R"({"id":"c1","choices":[{"index":0,"message":{"role":"assistant","content":" Fixed text.\n"},"finish_reason":"stop"},
        {"index":1,"message":{"content":"second"}}],"usage":{"prompt_tokens":12,"completion_tokens":3,"total_tokens":15}})";
    EXPECT_EQ(parsed(&OpenAICompatibleProvider::parseReply, full, {{"X-Request-ID", "req_abc"}}),
              answer(" Fixed text.\n", 12, 3, 15, QStringLiteral("stop"), QStringLiteral("req_abc")));

    const Case cases[] = {
        {R"({"choices":[{"message":{"content":"ok"}}]})", answer("ok")},
        {R"({"choices":[{"message":{"content":""}}]})", answer("")},
        {R"({"choices":[{"message":{"content":"ok"},"finish_reason":"length"}]})",
         answer("ok", {}, {}, {}, QStringLiteral("length"))},
        {R"({"choices":[{"message":{"content":"ok"},"finish_reason":null}]})", answer("ok")},
        {R"({"choices":[{"message":{"content":"ok"},"finish_reason":1}]})", answer("ok")},
        // Counts only when integral numbers; no total computed from the other two.
        {R"({"choices":[{"message":{"content":"ok"}}],"usage":{"prompt_tokens":12,"completion_tokens":3}})",
         answer("ok", 12, 3, std::nullopt)},
        {R"({"choices":[{"message":{"content":"ok"}}],"usage":{"prompt_tokens":12.0,"completion_tokens":3.5,"total_tokens":"15"}})",
         answer("ok", 12, std::nullopt, std::nullopt)},
        {R"({"choices":[{"message":{"content":"ok"}}],"usage":{"prompt_tokens":true,"completion_tokens":null,"total_tokens":1e30}})",
         answer("ok")},
        {R"({"choices":[{"message":{"content":"ok"}}],"usage":{"prompt_tokens":18446744073709551615,"completion_tokens":9223372036854775807}})",
         answer("ok", std::nullopt, INT64_MAX)},
        {R"({"choices":[{"message":{"content":"ok"}}],"usage":[12,3,15]})", answer("ok")},
        // Unreadable.
        {R"({"choices":[]})", std::nullopt},
        {R"({"choices":[{"message":{"content":null}}]})", std::nullopt},
        {R"({"choices":[{"message":{"content":[{"type":"text","text":"ok"}]}}]})", std::nullopt},
        {R"({"choices":[{"message":"ok"}]})", std::nullopt},
        {R"({"choices":[{"text":"ok"}]})", std::nullopt},
        {R"({"choices":[{"message":{"content":"ok"}},"junk"]})", std::nullopt},
        {R"({"choices":{"message":{"content":"ok"}}})", std::nullopt},
        {R"({"result":"ok"})", std::nullopt},
        {R"([{"message":{"content":"ok"}}])", std::nullopt},
        {R"({"choices":[{"message":{"content":"ok"}}])", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(&OpenAICompatibleProvider::parseReply, c.body), c.expected) << c.body;
}

TEST(AnthropicReply, JoinsTextBlocksAndSumsTheUsage)
{
    const char *full = R"({"id":"msg_1","type":"message","content":[{"type":"thinking","thinking":"hmm"},
        {"type":"text","text":"Fixed "},{"type":"tool_use","text":"not this"},{"type":"text","text":"text."}],
        "stop_reason":"end_turn","usage":{"input_tokens":20,"output_tokens":5}})";
    EXPECT_EQ(parsed(&AnthropicProvider::parseReply, full, {{"Request-Id", "req_011"}}),
              answer("Fixed text.", 20, 5, 25, QStringLiteral("end_turn"), QStringLiteral("req_011")));

    const Case cases[] = {
        // An empty content array is an empty answer, not an unreadable one.
        {R"({"content":[]})", answer("")},
        {R"({"content":[{"type":"image"}]})", answer("")},
        {R"({"content":[{"type":"text","text":42},{"type":"TEXT","text":"no"},{"text":"no"},{"type":"text","text":"yes"}]})",
         answer("yes")},
        {R"({"content":[{"type":"text","text":"a"}],"stop_reason":"max_tokens"})",
         answer("a", {}, {}, {}, QStringLiteral("max_tokens"))},
        {R"({"content":[{"type":"text","text":"a"}],"stop_reason":"refusal"})",
         answer("a", {}, {}, {}, QStringLiteral("refusal"))},
        {R"({"content":[{"type":"text","text":"a"}],"stop_reason":null})", answer("a")},
        // Input without output: no total.
        {R"({"content":[],"usage":{"input_tokens":20}})", answer("", 20, std::nullopt, std::nullopt)},
        {R"({"content":[],"usage":{"input_tokens":20,"output_tokens":"5"}})", answer("", 20, std::nullopt, std::nullopt)},
        {R"({"content":[],"usage":{"input_tokens":20.0,"output_tokens":5}})", answer("", 20, 5, 25)},
        // A sum past the 64-bit range is left out rather than wrapped.
        {R"({"content":[],"usage":{"input_tokens":9223372036854775807,"output_tokens":1}})",
         answer("", INT64_MAX, 1, std::nullopt)},
        {R"({"content":[],"usage":"20"})", answer("")},
        // Unreadable.
        {R"({"type":"message"})", std::nullopt},
        {R"({"content":"Fixed text."})", std::nullopt},
        {R"({"content":{"type":"text","text":"a"}})", std::nullopt},
        {R"({"content":[{"type":"text","text":"a"},"b"]})", std::nullopt},
        {R"({"content":null})", std::nullopt},
        {R"([])", std::nullopt},
        {"<html></html>", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(&AnthropicProvider::parseReply, c.body), c.expected) << c.body;
}

TEST(ProviderReplies, RequestIdHeaderNamesAreCaseInsensitive)
{
    const char *openai = R"({"choices":[{"message":{"content":"ok"}}]})";
    EXPECT_EQ(parsed(&OpenAICompatibleProvider::parseReply, openai, {{"x-request-id", "a"}})->requestId, QStringLiteral("a"));
    EXPECT_EQ(parsed(&OpenAICompatibleProvider::parseReply, openai, {{"request-id", "a"}})->requestId, std::nullopt);
    const char *anthropic = R"({"content":[]})";
    EXPECT_EQ(parsed(&AnthropicProvider::parseReply, anthropic, {{"REQUEST-ID", "b"}})->requestId, QStringLiteral("b"));
    EXPECT_EQ(parsed(&AnthropicProvider::parseReply, anthropic, {{"x-request-id", "b"}})->requestId, std::nullopt);
}

TEST(ProviderReplies, TextKeepsALeadingByteOrderMark)
{
    const QString expected = QChar(0xFEFF) + QStringLiteral("ok");
    const struct {
        Parse parse;
        const char *body;
    } cases[] = {
        {&OpenAICompatibleProvider::parseReply, R"({"choices":[{"message":{"content":"\uFEFFok"}}]})"},
        {&OpenAICompatibleProvider::parseReply, "{\"choices\":[{\"message\":{\"content\":\"\xEF\xBB\xBFok\"}}]}"},
        {&AnthropicProvider::parseReply, R"({"content":[{"type":"text","text":"\uFEFFok"}]})"},
        {&AnthropicProvider::parseReply, "{\"content\":[{\"type\":\"text\",\"text\":\"\xEF\xBB\xBFok\"}]}"},
    };
    for (const auto &c : cases) {
        const std::optional<ProviderResponse> response = parsed(c.parse, c.body);
        ASSERT_TRUE(response) << c.body;
        EXPECT_EQ(response->text, expected) << c.body;
    }
}

TEST(ProviderReplies, AReplyNestedWithoutEndIsUnreadable)
{
    // Valid JSON that would overflow the stack while the library reads it: a deep member, then more.
    const QByteArray body = R"({"choices":[{"message":{"content":"x"}}],"content":[],"usage":)" + QByteArray(40000, '[')
                            + QByteArray(40000, ']') + R"(,"a":1,"b":2,"c":3})";
    for (const Parse parse : {&OpenAICompatibleProvider::parseReply, &AnthropicProvider::parseReply})
        EXPECT_EQ(parsed(parse, body.constData()), std::nullopt);
    EXPECT_EQ(ErrorClassifier::message(body), std::nullopt);
}
