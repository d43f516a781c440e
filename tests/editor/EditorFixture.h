/*
 * Wires the editor view model and its correction job to one set of doubles, which a test prepares
 * beforehand and reads afterwards. job() makes the services of a run, deps() adds what the editor
 * itself needs, and makeModel() builds the model and loads it. Job and editor share the same
 * settings object.
 */
#pragma once

#include "app/editor/MainViewModel.h"
#include "tests/support/fakes/FakeAPIKeys.h"
#include "tests/support/fakes/FakeCorrectors.h"
#include "tests/support/fakes/FakeEditorServices.h"

#include <memory>

namespace ww::test {

// An editor view model over recording doubles, with English texts and a clock the test moves.
struct EditorFixture {
    std::shared_ptr<FakeCorrectors> correctors = std::make_shared<FakeCorrectors>();
    std::shared_ptr<FakeAPIKeys> keys = std::make_shared<FakeAPIKeys>();
    std::shared_ptr<FakeMainSettings> settings = std::make_shared<FakeMainSettings>();
    std::shared_ptr<FakeUsage> usage = std::make_shared<FakeUsage>();
    std::shared_ptr<FakePresets> presets = std::make_shared<FakePresets>();
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeOnDevice> onDevice = std::make_shared<FakeOnDevice>();
    // In milliseconds, with fractions allowed.
    double clock = 1'700'000'000'000.0;

    // The correction job over the doubles, its keys read from `keyStore` when given.
    std::shared_ptr<const CorrectionJob> job(std::shared_ptr<APIKeyReading> keyStore = nullptr)
    {
        // The time function keeps the fixture's address, so the fixture must stay in place and
        // outlive the job.
        return std::make_shared<const CorrectionJob>(CorrectionJob::Services{
            .correctors = correctors,
            .keys = keyStore ? std::move(keyStore) : keys,
            .settings = settings,
            .onDevice = onDevice,
            .usage = usage,
            .now = [this] { return clock; },
        });
    }

    // Returned by value, so a test can replace a member, such as the key deadline, before building
    // its own model.
    MainDependencies deps(std::shared_ptr<APIKeyReading> keyStore = nullptr)
    {
        return MainDependencies{
            .job = job(std::move(keyStore)),
            .settings = settings,
            .presets = presets,
            .sound = sound,
            .clipboard = clipboard,
            .strings = MainStrings(Localizer(QStringLiteral("en"), {})),
        };
    }

    std::unique_ptr<MainViewModel> makeModel()
    {
        auto model = std::make_unique<MainViewModel>(deps());
        // Settings or keys changed after this need another reload().
        model->reload();
        return model;
    }
};

} // namespace ww::test
