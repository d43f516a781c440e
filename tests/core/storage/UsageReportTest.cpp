/*
 * Checks how a list of usage entries is turned into totals, overall and per provider over a window
 * of days, and into CSV text. The entries are built in memory and the current time is passed in,
 * so neither the clock nor the disk affects a result. Two tests compare a whole UsageStats, which
 * also shows a field that was filled when it should not be.
 */
#include "core/storage/UsageReport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ww;

namespace {

// Fixes the order of the columns. It differs from the order of UsageEntry's members: the duration
// comes before the token counts here. The header is not quoted, while every field of a row is.
const QString kHeader = QStringLiteral(
    "timestamp,provider,model,style,language,duration_ms,input_tokens,output_tokens,estimated_edits,accepted_edits,success,error");

// Milliseconds since the Unix epoch. A double holds whole numbers of this size exactly, so the
// test at the cutoff can rely on a difference of one millisecond.
constexpr double kNow = 1740819907250; // 2025-03-01T09:05:07.250Z
constexpr double kDay = 24.0 * 60 * 60 * 1000;

// Leaves the error, style, language and both edit counts absent; the CSV test relies on that to
// see what fills the gaps.
UsageEntry entry(double timestamp, Provider provider, const char *model, std::optional<std::int64_t> in,
                 std::optional<std::int64_t> out, std::int64_t durationMs, bool success)
{
    return UsageEntry{timestamp, provider, QString::fromLatin1(model), in, out, durationMs, success,
                      std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

} // namespace

TEST(UsageReport, AnEmptyHistoryGivesZeroForEveryProviderAndTheHeaderAlone)
{
    const UsageStats stats = UsageReport::stats({}, 7, kNow);
    EXPECT_EQ(stats, UsageStats::zero());
    // Providers without requests are present too, so at() finds each of them. The number has to
    // follow when a provider is added.
    ASSERT_EQ(stats.byProvider.size(), 5u);
    for (const Provider provider : allCases<Provider>())
        EXPECT_EQ(stats.byProvider.at(provider), ProviderUsage{});
    EXPECT_EQ(UsageReport::csv({}), kHeader);
}

TEST(UsageReport, TheWindowStartsExactlyTheGivenDaysBack)
{
    // The token counts 1, 2 and 4 make each sum tell which entries were counted: 6 is the last
    // two, 7 is all three, 4 is the last alone.
    const std::vector<UsageEntry> entries = {
        entry(kNow - 7 * kDay - 1, Provider::openai, "m", 1, 0, 10, true), // a millisecond too old
        entry(kNow - 7 * kDay, Provider::openai, "m", 2, 0, 20, true),     // at the cutoff
        entry(kNow + kDay, Provider::openai, "m", 4, 0, 40, true),         // later than now
    };
    struct Case {
        std::optional<int> days;
        std::int64_t requests;
        std::int64_t tokens;
    };
    // Seven days include the entry exactly at the cutoff. No number of days means no window at
    // all, while 0 moves the cutoff to now and leaves only the later entry. The entry after now is
    // counted each time.
    for (const Case c : {Case{7, 2, 6}, Case{std::nullopt, 3, 7}, Case{0, 1, 4}}) {
        SCOPED_TRACE(c.days.value_or(-1));
        const UsageStats stats = UsageReport::stats(entries, c.days, kNow);
        EXPECT_EQ(stats.totalRequests, c.requests);
        EXPECT_EQ(stats.totalTokens, c.tokens);
        EXPECT_EQ(stats.byProvider.at(Provider::openai).requests, c.requests);
    }
}

TEST(UsageReport, TotalsCountFailuresUnknownModelsAndPrices)
{
    const std::vector<UsageEntry> entries = {
        // 0.75 per million input tokens: 2,000,000 tokens cost 1.5.
        entry(kNow, Provider::openai, "gpt-5.4-mini", 2'000'000, std::nullopt, 1000, true),
        // A failure still counts its duration and tokens; 0.1 / 0.5: 0.1 + 0.5.
        entry(kNow, Provider::anthropic, "claude-haiku-5-5", 1'000'000, 1'000'000, 300, false),
        // The retired model keeps its price: 1.0 per million input tokens.
        entry(kNow, Provider::anthropic, "claude-haiku-4-5-20251001", 500'000, std::nullopt, 200, true),
        // No catalog record: no cost.
        entry(kNow, Provider::mistral, "mistral-large-unknown", 10, 20, 50, true),
        // Free models cost nothing.
        entry(kNow, Provider::apple, "apple-on-device", 7, 3, 5, true),
        entry(kNow, Provider::openrouter, "openrouter/free", std::nullopt, 9, 6, false),
    };
    const UsageStats stats = UsageReport::stats(entries, std::nullopt, kNow);

    UsageStats expected = UsageStats::zero();
    expected.totalRequests = 6;
    expected.successfulRequests = 4;
    expected.failedRequests = 2;
    // 1000 + 300 + 200 + 50 + 5 + 6, failures included.
    expected.totalDurationMs = 1561;
    expected.successfulDurationMs = 1255; // the failures' 300 and 6 ms are left out
    // Input and output tokens together, with an absent count taken as 0: the second 2,000,000 is
    // the failed request's million each way.
    expected.totalTokens = 2'000'000 + 2'000'000 + 500'000 + 30 + 10 + 9;
    expected.estimatedCost = 1.5 + 0.6 + 0.5;
    expected.byProvider[Provider::openai] = ProviderUsage{1, 2'000'000, 1000, 1.5, 1, 1000};
    // Shows what each place holds: 2 requests, 2,500,000 tokens, 300 + 200 ms in all, the cost of
    // both models, then 1 success and its 200 ms.
    expected.byProvider[Provider::anthropic] = ProviderUsage{2, 2'500'000, 500, 0.6 + 0.5, 1, 200};
    expected.byProvider[Provider::mistral] = ProviderUsage{1, 30, 50, 0, 1, 50};
    expected.byProvider[Provider::apple] = ProviderUsage{1, 10, 5, 0, 1, 5};
    expected.byProvider[Provider::openrouter] = ProviderUsage{1, 9, 6, 0, 0, 0};
    EXPECT_EQ(stats, expected);
}

TEST(UsageReport, CountsFromAnEditedFileStopAtTheIntegerRangeInsteadOfOverflowing)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // The tokens pass the limit inside the first entry, max + 1, and again when the second adds 5
    // to a total already at max. The durations pass it only across the entries. Signed overflow is
    // undefined in C++, so each sum has to be checked before it is made.
    const std::vector<UsageEntry> entries = {
        entry(kNow, Provider::mistral, "m", max, 1, max, true),
        entry(kNow, Provider::mistral, "m", 5, std::nullopt, 1, true),
    };
    const UsageStats stats = UsageReport::stats(entries, std::nullopt, kNow);
    EXPECT_EQ(stats.totalTokens, max);
    EXPECT_EQ(stats.totalDurationMs, max);
    EXPECT_EQ(stats.byProvider.at(Provider::mistral).tokens, max);
}

TEST(UsageReport, CsvQuotesEveryFieldAndFillsAbsentValues)
{
    // The message holds a quote, a comma and a line break, the characters that would break up a
    // row if they were not quoted.
    UsageEntry full{kNow, Provider::anthropic, QStringLiteral("claude-sonnet-5-5"), 120, 80, 2500, false,
                    QStringLiteral("Request failed (HTTP 400): \"max_tokens\" is too large,\nsee docs."),
                    WritingStyle::concise, DetectedLanguage::de, 6, 4};
    // The added 0.9 ms must be cut off, not rounded up to .251. The time -1 lies before the epoch
    // and has to come out as the last millisecond of 1969.
    const std::vector<UsageEntry> entries = {
        entry(kNow + 0.9, Provider::openai, "gpt-5.4-mini", std::nullopt, std::nullopt, 120, true),
        full,
        entry(-1, Provider::apple, "apple-on-device", 0, 0, 0, true),
    };
    // An absent style becomes "grammar", an absent language "unknown", absent counts "0" and an
    // absent error an empty field. Quotes inside a field are doubled and its line break is kept,
    // so the second record spans two lines. No line break follows the last record.
    EXPECT_EQ(UsageReport::csv(entries),
              kHeader + QStringLiteral("\n"
                                       R"("2025-03-01T09:05:07.250Z","openai","gpt-5.4-mini","grammar","unknown","120","0","0","0","0","true","")"
                                       "\n"
                                       R"("2025-03-01T09:05:07.250Z","anthropic","claude-sonnet-5-5","concise","de","2500","120","80","6","4","false",)"
                                       R"("Request failed (HTTP 400): ""max_tokens"" is too large,)"
                                       "\n"
                                       R"(see docs.")"
                                       "\n"
                                       R"("1969-12-31T23:59:59.999Z","apple","apple-on-device","grammar","unknown","0","0","0","0","0","true","")"));
}
