/*
 * Builds a real settings window controller on top of test doubles, so a test can drive the window
 * and then inspect what reached each double. The doubles are members that the constructor hands to
 * the controller, mostly as shared pointers, so test and window work on the same objects.
 * Callbacks passed alongside them write back into the fixture. Because those callbacks hold its
 * address, the fixture must stay where it was built while the controller lives.
 */
#pragma once

#include "app/services/keys/KeychainStore.h"
#include "app/services/settings/ProviderDisplayName.h"
#include "app/settings/view/SettingsWindowController.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/fakes/ControlledCorrector.h"
#include "tests/support/fakes/FakeLaunchAtLogin.h"
#include "tests/support/fakes/FakeSavePanel.h"
#include "tests/support/fakes/FakeUpdates.h"
#include "tests/support/fakes/FakeUsageHistory.h"
#include "tests/support/fakes/FixedOnDeviceAvailability.h"
#include "tests/support/fakes/InMemorySecretItemStore.h"
#include "tests/support/fakes/RecordingCorrectorFactory.h"
#include "tests/support/fakes/RecordingSounds.h"
#include "tests/support/fixtures/NextQuestion.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

namespace ww::test {

// Noon of a fixed day, in milliseconds since 1970.
inline constexpr double kUsageNow = 1'781'000'000'000.0;

// The settings window over doubles of every collaborator.
struct SettingsWindowFixture {
    // The language feeds both the window's strings and the provider names, which keeps the two in
    // step. The name callback captures it by value, since the default argument is a temporary that
    // is gone once construction ends.
    explicit SettingsWindowFixture(const QString &language = QStringLiteral("en"))
    {
        // Built in the body, when all the members below already exist.
        controller = std::make_unique<SettingsWindowController>(
            SettingsWindowDependencies{
                *settings.store,
                keys,
                correctors,
                onDevice,
                launch,
                history,
                panel,
                sounds,
                &updates,
                [](QWidget *parent) {
                    // A plain button stands in for the recorder. Its parent owns it, and the
                    // accessible name gives tests a handle to find it by.
                    auto *recorder = new QPushButton(QStringLiteral("Ctrl+Shift+]"), parent);
                    recorder->setAccessibleName(QStringLiteral("shortcut recorder"));
                    return static_cast<QWidget *>(recorder);
                },
                [this] { ++keysChanged; },
                [language](Provider provider) { return providerDisplayName(provider, Localizer(language, {})); },
                [] { return kUsageNow; },
                usageFolder.path(),
            },
            stringsIn(language));
    }

    // Answers the next question the window asks, as the user would; keeps what it asked in `asked`.
    void answerNextQuestion(QMessageBox::StandardButton answer) { test::answerNextQuestion(answer, asked); }
    // The `test::` qualifier is needed: unqualified, the name would find this member instead of
    // the free function.
    void answerNextQuestionWithReturn() { test::answerNextQuestionWithReturn(asked); }

    QTemporaryDir usageFolder; // the history's folder the window watches
    SettingsFile settings;
    std::shared_ptr<InMemorySecretItemStore> secrets = std::make_shared<InMemorySecretItemStore>();
    // Wraps the same `secrets` object, so a test can reach the storage beneath the key store.
    std::shared_ptr<KeychainStore> keys = std::make_shared<KeychainStore>(secrets);
    // One entry per corrector the factory callback makes, in order of creation: after two calls,
    // `made[0]` is the older and `made[1]` the newer.
    std::vector<std::shared_ptr<ControlledCorrector>> made;
    std::shared_ptr<RecordingCorrectorFactory> correctors = std::make_shared<RecordingCorrectorFactory>([this](Provider, const QString &) {
        made.push_back(std::make_shared<ControlledCorrector>());
        return made.back();
    });
    std::shared_ptr<FixedOnDeviceAvailability> onDevice =
        std::make_shared<FixedOnDeviceAvailability>(OnDeviceStatus::unavailable(OnDeviceUnavailableReason::deviceNotEligible));
    std::shared_ptr<FakeLaunchAtLogin> launch = std::make_shared<FakeLaunchAtLogin>();
    std::shared_ptr<FakeUsageHistory> history = std::make_shared<FakeUsageHistory>();
    std::shared_ptr<FakeSavePanel> panel = std::make_shared<FakeSavePanel>();
    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();
    FakeUpdates updates;
    int keysChanged = 0;
    std::vector<QString> asked;
    // Declared last so that it is destroyed first, while `updates`, `keysChanged` and the other
    // members it was given access to are still alive. Keep new collaborators above it.
    std::unique_ptr<SettingsWindowController> controller;
};

} // namespace ww::test
