// On a real session bus: the setup window's button switches accessibility on and the once-a-second
// poll sees it, as the user would after turning it on.
#include "app/services/keys/KeychainStore.h"
#include "app/onboarding/TimerTicker.h"
#include "app/onboarding/views/SetupWindowController.h"
#include "core/async/RunToCompletion.h"
#include "platform/linux/atspi/AtspiAccessibilityTrust.h"
#include "tests/support/fakes/InMemorySecretItemStore.h"
#include "tests/support/fakes/FakeEditorServices.h"
#include "tests/support/fakes/MemorySetupFlags.h"
#include "tests/support/fakes/RecordingCorrectorFactory.h"

#include <QAbstractButton>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

bool setAccessibilityEnabled(bool enabled)
{
    QDBusMessage set = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set");
    set.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(enabled))});
    return QDBusConnection::sessionBus().call(set).type() == QDBusMessage::ReplyMessage;
}

TEST(SetupOnTheDesktop, TurnOnAccessibilityButtonSwitchesItOnAndThePollSeesIt)
{
    ASSERT_TRUE(setAccessibilityEnabled(false));
    auto trust = std::make_shared<AtspiAccessibilityTrust>();
    ASSERT_FALSE(trust->isTrusted());

    MemorySetupFlags flags;
    FakeMainSettings settings;
    auto keys = std::make_shared<KeychainStore>(std::make_shared<InMemorySecretItemStore>());
    runToCompletion(keys->saveKeys({{Provider::openrouter, QStringLiteral("or-1")}}));
    auto correctors = std::make_shared<RecordingCorrectorFactory>([](Provider, const QString &) { return nullptr; });
    auto ticker = std::make_shared<TimerTicker>();
    SetupViewModel model(SetupStrings(Localizer(QStringLiteral("en"), {})),
                         {trust, keys, correctors, ticker, &flags, &settings, std::make_shared<FakeOnDevice>(), [] {}, [] {}});
    SetupWindowController controller(&model, [] { openAccessibilitySettings(); });
    model.refresh(std::nullopt);
    ASSERT_TRUE(model.isPolling());
    ASSERT_TRUE(ticker->isRunning());
    controller.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));

    QAbstractButton *turnOn = nullptr;
    for (QAbstractButton *button : controller.window()->findChildren<QAbstractButton *>())
        if (button->text() == model.strings().openSystemSettings)
            turnOn = button;
    ASSERT_TRUE(turnOn);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(turnOn, Qt::LeftButton);
    EXPECT_TRUE(trust->isTrusted());

    // The next tick, about a second later, sees it; then the poll ends and setup is complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.accessibilityGranted(); }, 3000));
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_FALSE(model.isPolling());
    EXPECT_FALSE(ticker->isRunning());
    EXPECT_TRUE(flags.completed);
    EXPECT_FALSE(turnOn->isVisible());
}

TEST(SetupOnTheDesktop, ClosingTheWindowEndsThePoll)
{
    ASSERT_TRUE(setAccessibilityEnabled(false));
    MemorySetupFlags flags;
    FakeMainSettings settings;
    auto ticker = std::make_shared<TimerTicker>();
    SetupViewModel model(SetupStrings(Localizer(QStringLiteral("en"), {})),
                         {std::make_shared<AtspiAccessibilityTrust>(),
                          std::make_shared<KeychainStore>(std::make_shared<InMemorySecretItemStore>()),
                          std::make_shared<RecordingCorrectorFactory>([](Provider, const QString &) { return nullptr; }),
                          ticker, &flags, &settings, std::make_shared<FakeOnDevice>(), [] {}, [] {}});
    SetupWindowController controller(&model, [] { openAccessibilitySettings(); });
    model.refresh(false);
    controller.window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
    controller.window()->close();
    EXPECT_FALSE(controller.window()->isVisible());
    EXPECT_FALSE(ticker->isRunning());

    // Turned on later, nothing watches any more.
    ASSERT_TRUE(setAccessibilityEnabled(true));
    QTest::qWait(1300);
    EXPECT_FALSE(model.accessibilityGranted());
    EXPECT_FALSE(flags.dismissed);
}

} // namespace
