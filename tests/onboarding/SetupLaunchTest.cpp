// The check at launch that decides whether the first-run setup window is shown.
#include "app/services/keys/KeychainStore.h"
#include "app/onboarding/SetupLaunch.h"
#include "tests/support/fakes/FixedAccessibilityTrust.h"
#include "tests/support/fakes/InMemorySecretItemStore.h"
#include "tests/support/fakes/MemorySetupFlags.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// An item with an empty key (blank) and one with a key of spaces (onlyBlanks) are kept apart
// because the decision treats them differently: the first counts as no key, the second as a key
// that is present.
enum class Keys { none, blank, stored, onlyBlanks, unreadable };

// One row of the decision table: the state before launch first, then what has to come out. The
// rows are filled by position, so the order of the fields matters.
struct Situation {
    const char *name;
    bool dismissed;
    bool trusted;
    bool completed;
    Keys keys;
    // What the decision does.
    bool shows;
    // Empty when the window stays closed or opens without the keys having been read. False when
    // they were read and none was found, which spares the window a second read.
    std::optional<bool> keyPresent; // handed to the window
    bool completedAfter;
    bool readsKeys;
};

// Writes the encoded item directly under the standard service and account, where the KeychainStore
// built over it will look. For unreadable there is no item, just a failure set on the store.
std::shared_ptr<InMemorySecretItemStore> itemStore(Keys keys)
{
    auto items = std::make_shared<InMemorySecretItemStore>();
    const auto item = std::pair(KeychainStore::standardService, KeychainStore::standardAccount);
    switch (keys) {
    case Keys::none: break;
    case Keys::blank: items->items[item] = KeychainStore::encode({{Provider::openai, QString()}}); break;
    case Keys::stored: items->items[item] = KeychainStore::encode({{Provider::mistral, QStringLiteral("mk-1")}}); break;
    case Keys::onlyBlanks: items->items[item] = KeychainStore::encode({{Provider::anthropic, QStringLiteral("   ")}}); break;
    case Keys::unreadable: items->failure = -128; break;
    }
    return items;
}

class ReadCountingKeys : public KeyStoring {
public:
    explicit ReadCountingKeys(std::shared_ptr<KeyStoring> inner) : inner_(std::move(inner)) {}
    QCoro::Task<APIKeys> loadKeys() override
    {
        // This function is no coroutine and passes the inner task on, so the count rises at the
        // call itself, whether or not the inner read succeeds.
        ++loads;
        return inner_->loadKeys();
    }
    QCoro::Task<> saveKeys(APIKeys keys) override { return inner_->saveKeys(std::move(keys)); }
    QCoro::Task<> deleteKeys() override { return inner_->deleteKeys(); }
    int loads = 0;

private:
    std::shared_ptr<KeyStoring> inner_;
};

// The rows spell out an order of questions. A dismissed setup is never shown; then missing trust
// shows it without touching the keyring; then a completed setup stays closed, again without a
// read. Only after that are the keys loaded: a key marks setup as completed and shows nothing,
// while no key or an unreadable keyring opens the window with false.
TEST(SetupLaunch, DecidesFromTheFlagsTheTrustAndTheStoredKeys)
{
    const Situation situations[] = {
        {"dismissed, not trusted", true, false, false, Keys::none, false, std::nullopt, false, false},
        {"dismissed, trusted, no key", true, true, false, Keys::none, false, std::nullopt, false, false},
        {"not trusted, key stored", false, false, false, Keys::stored, true, std::nullopt, false, false},
        {"not trusted, completed before", false, false, true, Keys::stored, true, std::nullopt, true, false},
        {"trusted, completed", false, true, true, Keys::none, false, std::nullopt, true, false},
        {"trusted, key stored", false, true, false, Keys::stored, false, std::nullopt, true, true},
        {"trusted, a key of blanks", false, true, false, Keys::onlyBlanks, false, std::nullopt, true, true},
        {"trusted, no item", false, true, false, Keys::none, true, false, false, true},
        {"trusted, only empty keys", false, true, false, Keys::blank, true, false, false, true},
        {"trusted, unreadable keyring", false, true, false, Keys::unreadable, true, false, false, true},
    };
    for (const Situation &s : situations) {
        SCOPED_TRACE(s.name);
        auto flags = std::make_shared<MemorySetupFlags>();
        flags->dismissed = s.dismissed;
        flags->completed = s.completed;
        auto keys = std::make_shared<ReadCountingKeys>(std::make_shared<KeychainStore>(itemStore(s.keys)));
        SetupLaunch launch{std::make_shared<FixedAccessibilityTrust>(s.trusted), keys, flags.get()};

        int shows = 0;
        std::optional<bool> shown;
        // The expectations follow without a turn of the event loop, so over these in-memory stores
        // the decision has to be made before decide returns.
        SetupLaunch::decide(launch, [&](std::optional<bool> keyPresent) {
            ++shows;
            shown = keyPresent;
        });

        EXPECT_EQ(shows, s.shows ? 1 : 0);
        // An empty value can mean that the callback never ran or that it was handed nothing. The
        // count of calls above tells the two apart.
        EXPECT_EQ(shown, s.keyPresent);
        EXPECT_EQ(flags->completed, s.completedAfter);
        EXPECT_EQ(keys->loads > 0, s.readsKeys);
        EXPECT_EQ(flags->dismissed, s.dismissed);
    }
}

TEST(SetupLaunch, RunDecidesOnlyAfterTheCallerReturned)
{
    auto flags = std::make_shared<MemorySetupFlags>();
    auto trust = std::make_shared<FixedAccessibilityTrust>(false);
    auto keys = std::make_shared<KeychainStore>(itemStore(Keys::none));
    int shows = 0;
    {
        // The launch object is gone at the end of this block, before the decision is made, so run
        // must not depend on it later. The flags are passed as a plain pointer and are therefore
        // owned outside the block.
        SetupLaunch launch{trust, keys, flags.get()};
        launch.run([&](std::optional<bool>) { ++shows; });
    }
    EXPECT_EQ(shows, 0);
    // Not even the trust has been looked at yet: the whole check is put off, not just the showing
    // of the window. Processing the events below is what lets it run.
    EXPECT_EQ(trust->reads, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(shows, 1);
}

} // namespace
