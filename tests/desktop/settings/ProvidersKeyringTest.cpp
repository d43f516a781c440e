// The Providers tab's model over the desktop's real keyring: keys saved there are what a fresh
// window reads back, and a keyring that cannot be reached is said to be unreadable on reading and
// failed on saving, with the typed key kept.
#include "app/services/keys/KeychainStore.h"
#include "app/settings/ProvidersViewModel.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/secret/SecretServiceKeychain.h"
#include "tests/desktop/keyring/KeyringDaemon.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/fakes/FixedOnDeviceAvailability.h"
#include "tests/support/fakes/RecordingCorrectorFactory.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

struct Window {
    SettingsFile settings;
    SettingsStrings strings = stringsIn(QStringLiteral("en"));
    ProvidersViewModel model{{std::make_shared<KeychainStore>(std::make_shared<SecretServiceKeychain>()),
                              std::make_shared<RecordingCorrectorFactory>([](Provider, const QString &) { return nullptr; }),
                              std::make_shared<FixedOnDeviceAvailability>(
                                  OnDeviceStatus::unavailable(OnDeviceUnavailableReason::deviceNotEligible)),
                              *settings.store, [] {}},
                             strings};

    // The keyring answers through the event loop.
    void reload()
    {
        model.reload();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model.isReading(); }, 30'000));
    }
    void save() { runToCompletion(model.save(), std::chrono::seconds(30)); }
};

TEST(ProvidersKeyring, SavedKeysAreWhatTheNextWindowReads)
{
    Window first;
    first.reload();
    ASSERT_FALSE(first.model.saveError());
    first.model.setDraft(Provider::openrouter, QStringLiteral(" sk-or-v1-desktop "));
    first.model.setDraft(Provider::anthropic, QStringLiteral("sk-ant-desktop"));
    first.save();
    ASSERT_FALSE(first.model.saveError());
    EXPECT_TRUE(first.model.justSaved());

    Window second;
    second.reload();
    EXPECT_EQ(second.model.drafts().at(Provider::openrouter), QStringLiteral("sk-or-v1-desktop"));
    EXPECT_EQ(second.model.drafts().at(Provider::anthropic), QStringLiteral("sk-ant-desktop"));
    EXPECT_EQ(second.model.drafts().at(Provider::openai), QString());
    EXPECT_FALSE(second.model.availableModels().empty());
}

TEST(ProvidersKeyring, UnreachableKeyringIsUnreadableThenFailsTheSave)
{
    Window window;
    window.reload();
    window.model.setDraft(Provider::openai, QStringLiteral("sk-before"));
    window.save();
    ASSERT_TRUE(window.model.justSaved());

    stopKeyringDaemon();
    window.reload();
    EXPECT_EQ(window.model.saveError(), window.strings.loadFailed);
    EXPECT_EQ(window.model.drafts().at(Provider::openai), QString());
    EXPECT_TRUE(window.model.availableModels().empty());

    window.model.setDraft(Provider::openai, QStringLiteral("sk-after"));
    window.save();
    EXPECT_EQ(window.model.saveError(), window.strings.saveFailed);
    EXPECT_FALSE(window.model.justSaved());
    EXPECT_EQ(window.model.drafts().at(Provider::openai), QStringLiteral("sk-after"));
    EXPECT_TRUE(window.model.hasUnsavedChanges());
}

} // namespace
