// The General tab's model: the toggle ends on the desktop's state, a failure shows the fixed text,
// and the stored setting mirrors the state.
#include "app/settings/GeneralViewModel.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/fakes/FakeLaunchAtLogin.h"

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

TEST(GeneralViewModel, CreationReadsTheStateWithoutWritingTheSetting)
{
    SettingsFile file;
    auto launch = std::make_shared<FakeLaunchAtLogin>();
    launch->enabled = true;
    GeneralViewModel model(launch, *file.store, stringsIn(QStringLiteral("en")));
    EXPECT_TRUE(model.launchAtLogin());
    EXPECT_FALSE(file.store->launchAtLogin());
    EXPECT_FALSE(model.launchError());
}

TEST(GeneralViewModel, ChangesEndOnTheDesktopsState)
{
    const SettingsStrings strings = stringsIn(QStringLiteral("en"));
    struct Case {
        const char *what;
        bool initially;
        bool wanted;
        bool fails;
        bool approvalNeeded;
        bool after;
        bool error;
    };
    const Case cases[] = {
        {"switched on", false, true, false, false, true, false},
        {"switched off", true, false, false, false, false, false},
        {"on fails", false, true, true, false, false, true},
        {"off fails", true, false, true, false, true, true},
        // Registered, but waiting for the user's approval: reads as off, and is no failure.
        {"on awaits approval", false, true, false, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SettingsFile file;
        auto launch = std::make_shared<FakeLaunchAtLogin>();
        launch->enabled = c.initially;
        launch->failNext = c.fails;
        launch->approvalNeeded = c.approvalNeeded;
        GeneralViewModel model(launch, *file.store, strings);
        model.setLaunchAtLogin(c.wanted);
        EXPECT_EQ(model.launchAtLogin(), c.after);
        EXPECT_EQ(file.store->launchAtLogin(), c.after);
        // The error's own words (a path) are never shown: only the fixed text.
        EXPECT_EQ(model.launchError(), c.error ? std::optional(strings.launchAtLoginFailed) : std::nullopt);
    }
}

TEST(GeneralViewModel, NextAttemptClearsTheFailureFirst)
{
    SettingsFile file;
    auto launch = std::make_shared<FakeLaunchAtLogin>();
    launch->failNext = true;
    GeneralViewModel model(launch, *file.store, stringsIn(QStringLiteral("en")));
    model.setLaunchAtLogin(true);
    ASSERT_TRUE(model.launchError());
    model.setLaunchAtLogin(true);
    EXPECT_FALSE(model.launchError());
    EXPECT_TRUE(model.launchAtLogin());
}

// A failure text keeps the language it was taken in until it is cleared.
TEST(GeneralViewModel, FailureTextKeepsItsLanguage)
{
    SettingsFile file;
    auto launch = std::make_shared<FakeLaunchAtLogin>();
    launch->failNext = true;
    GeneralViewModel model(launch, *file.store, stringsIn(QStringLiteral("de")));
    model.setLaunchAtLogin(true);
    model.setStrings(stringsIn(QStringLiteral("fr")));
    EXPECT_EQ(model.launchError(), stringsIn(QStringLiteral("de")).launchAtLoginFailed);
}

} // namespace
