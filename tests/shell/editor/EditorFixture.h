#pragma once

#include "app/shell/editor/MainViewModel.h"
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
    double clock = 1'700'000'000'000.0;

    MainDependencies deps()
    {
        return MainDependencies{correctors, keys, settings, usage, presets, sound, clipboard,
                                [this] { return clock; }, MainStrings(Localizer(QStringLiteral("en"), {})), onDevice};
    }

    std::unique_ptr<MainViewModel> makeModel()
    {
        auto model = std::make_unique<MainViewModel>(deps());
        model->reload();
        return model;
    }
};

} // namespace ww::test
