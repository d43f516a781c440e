// The correction's wait for its key: the key store's answer when it comes in time, unreadable when
// the deadline passes or the correction is cancelled first, and the read is then given up.
#include "app/services/keys/KeyWithinDeadline.h"
#include "app/services/keys/KeychainStore.h"
#include "core/async/RunToCompletion.h"
#include "core/async/Spawn.h"
#include "tests/support/fakes/InMemorySecretItemStore.h"
#include "tests/support/fakes/ManualDeadline.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

TEST(KeyWithinDeadline, TheFirstOfKeyDeadlineAndCancellationDecides)
{
    enum class Then { keyArrives, deadlinePasses, cancelled };
    struct Case {
        const char *name;
        Then then;
        APIKeyLookup lookup;
        ManualDeadline::Ending deadline;
    };
    const Case cases[] = {
        {"the key store answers", Then::keyArrives, APIKeyLookup::found(QStringLiteral("sk-1")), ManualDeadline::Ending::cancelled},
        {"the deadline passes first", Then::deadlinePasses, APIKeyLookup::unreadable(), ManualDeadline::Ending::passed},
        {"the correction is cancelled", Then::cancelled, APIKeyLookup::unreadable(), ManualDeadline::Ending::cancelled},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto items = std::make_shared<InMemorySecretItemStore>();
        items->items[{KeychainStore::standardService, KeychainStore::standardAccount}] =
            KeychainStore::encode({{Provider::openai, QStringLiteral("sk-1")}});
        items->held = true; // as behind an unlock prompt nobody answers
        auto deadline = std::make_shared<ManualDeadline>();
        CancellationSource cancel;
        TaskHandle<APIKeyLookup> lookup = spawn([items, deadline, token = cancel.token()] {
            return apiKeyWithinDeadline(std::make_shared<KeychainStore>(items), Provider::openai, deadline, token);
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return items->waiting() && deadline->waitStarted(); }, 5'000));

        switch (c.then) {
        case Then::keyArrives: items->release(); break;
        case Then::deadlinePasses: deadline->pass(); break;
        case Then::cancelled: cancel.cancel(); break;
        }
        EXPECT_EQ(runToCompletion(lookup.result()), c.lookup);
        EXPECT_TRUE(QTest::qWaitFor([&] { return deadline->ending() == c.deadline; }, 5'000));
        EXPECT_FALSE(items->waiting()); // a read given up is cancelled, not left behind
        EXPECT_EQ(items->reads, 1);
    }
}

} // namespace
