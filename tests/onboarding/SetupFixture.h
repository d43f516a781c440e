/*
 * Builds a SetupViewModel whose surroundings are in-memory fakes, so a test can play the user, the
 * keyring, the system's trust answer, the clock and the provider by hand. A test sets the fakes'
 * fields, calls makeModel, drives the model and then reads the same fakes to see what it did. The
 * model gets shared pointers to some fakes and plain pointers or callbacks into the fixture for
 * the others, so the fixture must outlive each model made from it. Models made from one fixture
 * share its state, which lets a test stand in for a second start.
 */
#pragma once

#include "app/services/keys/KeychainStore.h"
#include "app/services/localization/Localizer.h"
#include "app/onboarding/SetupViewModel.h"
#include "core/async/RunToCompletion.h"
#include "tests/support/fakes/ControlledCorrector.h"
#include "tests/support/fakes/FakeEditorServices.h"
#include "tests/support/fakes/FixedAccessibilityTrust.h"
#include "tests/support/fakes/InMemorySecretItemStore.h"
#include "tests/support/fakes/ManualTicker.h"
#include "tests/support/fakes/MemorySetupFlags.h"
#include "tests/support/fakes/RecordingCorrectorFactory.h"

#include <memory>

namespace ww::test {

// The switch of the model on this computer and its server's address, in memory.
struct MemoryLocalModel final : OnDeviceSetting, LocalModelSetting {
    bool enabled = false;
    // A loopback address that is stored and handed back. A test changes it to act as the settings
    // window.
    QString address = QStringLiteral("http://127.0.0.1:11434/v1");
    bool onDeviceEnabled() const override { return enabled; }
    void setOnDeviceEnabled(bool on) override { enabled = on; }
    QString localModelAddress() const override { return address; }
    QString localModel() const override { return {}; }
};

// A setup model over an in-memory keyring, a trust answer and a ticker the test controls.
struct SetupFixture {
    // Starts untrusted, so a refreshed model begins to poll unless the test grants trust first.
    std::shared_ptr<FixedAccessibilityTrust> trust = std::make_shared<FixedAccessibilityTrust>(false);
    std::shared_ptr<InMemorySecretItemStore> items = std::make_shared<InMemorySecretItemStore>();
    // Sits on top of items, which gives a test two levels: it saves and loads through keys, and
    // makes the keyring fail, wait or count its accesses through items.
    std::shared_ptr<KeychainStore> keys = std::make_shared<KeychainStore>(items);
    std::shared_ptr<ControlledCorrector> corrector = std::make_shared<ControlledCorrector>();
    // Hands out the one shared corrector whatever the provider or key, so a test answers through
    // corrector and reads the requested key from correctors. The lambda captures this, so the
    // fixture must stay where it was built and not be copied or moved.
    std::shared_ptr<RecordingCorrectorFactory> correctors =
        std::make_shared<RecordingCorrectorFactory>([this](Provider, const QString &) { return corrector; });
    std::shared_ptr<ManualTicker> ticker = std::make_shared<ManualTicker>();
    MemorySetupFlags flags;
    FakeMainSettings settings;
    std::shared_ptr<FakeOnDevice> onDevice = std::make_shared<FakeOnDevice>();
    MemoryLocalModel localModel;
    // Raised by the callbacks given to the model, so a test can check that an event was announced
    // once, or not at all.
    int keysChanged = 0;
    int closes = 0;
    std::optional<QString> shortcut = QStringLiteral("Ctrl+Shift+]");
    DesktopSession session;

    std::unique_ptr<SetupViewModel> makeModel(const QString &language = QStringLiteral("en"))
    {
        return std::make_unique<SetupViewModel>(
            SetupStrings(Localizer(language, {})),
            SetupViewModel::Dependencies{trust, keys, correctors, ticker, &flags, &settings, onDevice,
                                         [this] { ++keysChanged; }, [this] { ++closes; },
                                         [this] { return shortcut; }, session, &localModel, &localModel});
    }

    // Waits until the save has finished, so the key is in the store before the model is made or
    // refreshed.
    void storeKey(Provider provider, const QString &key) { runToCompletion(keys->saveKeys({{provider, key}})); }
};

} // namespace ww::test
