// The key-test statuses: a test's answer lands only while that test is still its provider's newest.
#include "app/services/keys/KeyTestStatuses.h"

#include <gtest/gtest.h>

using namespace ww;

namespace {

// The answer that arrives late in the tests below. Its text differs from the other statuses used,
// so it would show up if it were stored by mistake.
const KeyTestStatus kOld = KeyTestStatus::invalid(QStringLiteral("old key rejected"));

TEST(KeyTestStatuses, AnswerOfTheRunningTestIsStored)
{
    KeyTestStatuses statuses;
    // Before the first test a provider has no status at all, which is distinct from an invalid
    // one.
    EXPECT_FALSE(statuses.status(Provider::openai));
    const auto ticket = statuses.begin(Provider::openai);
    EXPECT_EQ(statuses.status(Provider::openai), KeyTestStatus::testing());
    // The return value tells whether the answer was stored, so a caller can tell a dropped answer
    // from one that landed.
    EXPECT_TRUE(statuses.finish(ticket, KeyTestStatus::valid()));
    EXPECT_EQ(statuses.status(Provider::openai), KeyTestStatus::valid());
    EXPECT_FALSE(statuses.finish(ticket, kOld)); // a ticket answers once
    EXPECT_EQ(statuses.status(Provider::openai), KeyTestStatus::valid());
}

TEST(KeyTestStatuses, OvertakenTestsAnswerIsDropped)
{
    struct Case {
        const char *what;
        // A plain function pointer, so the lambdas in the table cannot capture anything and must
        // work on the statuses passed in.
        void (*between)(KeyTestStatuses &);
        std::optional<KeyTestStatus> after; // the status once the old answer arrived
    };
    const Case cases[] = {
        // The key was edited and tested again: the old answer must not land on the new test.
        {"cleared, then tested again", [](KeyTestStatuses &s) { s.clear(Provider::openai); s.begin(Provider::openai); },
         KeyTestStatus::testing()},
        {"tested again", [](KeyTestStatuses &s) { s.begin(Provider::openai); }, KeyTestStatus::testing()},
        {"cleared", [](KeyTestStatuses &s) { s.clear(Provider::openai); }, std::nullopt},
        {"all cleared", [](KeyTestStatuses &s) { s.clearAll(); }, std::nullopt},
        {"set by a save", [](KeyTestStatuses &s) { s.set(Provider::openai, KeyTestStatus::invalid(QStringLiteral("Key required"))); },
         KeyTestStatus::invalid(QStringLiteral("Key required"))},
    };
    // Fresh statuses for every row, so one row's begin or clear cannot invalidate the next row's
    // ticket.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KeyTestStatuses statuses;
        // Taken before the step in between, which makes this the overtaken ticket. Where that step
        // begins a second test, the status must stay at testing, because the newer test has not
        // answered yet.
        const auto old = statuses.begin(Provider::openai);
        c.between(statuses);
        EXPECT_FALSE(statuses.finish(old, kOld));
        EXPECT_EQ(statuses.status(Provider::openai), c.after);
    }
}

TEST(KeyTestStatuses, ProvidersAreTestedIndependently)
{
    KeyTestStatuses statuses;
    // Two tests run at once and finish in the opposite order to their start. Neither the second
    // begin nor the clear of a third provider may invalidate the other tickets.
    const auto openai = statuses.begin(Provider::openai);
    const auto mistral = statuses.begin(Provider::mistral);
    statuses.clear(Provider::anthropic);
    EXPECT_TRUE(statuses.finish(mistral, kOld));
    EXPECT_TRUE(statuses.finish(openai, KeyTestStatus::valid()));
    // Anthropic must be absent from the map: clearing a provider that has no status does not
    // create an entry.
    EXPECT_EQ(statuses.all(), (std::map<Provider, KeyTestStatus>{{Provider::openai, KeyTestStatus::valid()},
                                                                 {Provider::mistral, kOld}}));
}

} // namespace
