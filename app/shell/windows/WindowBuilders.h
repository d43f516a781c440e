#pragma once

#include "app/shell/AppDelegate.h"
#include "app/shell/windows/WindowServices.h"

#include <memory>

namespace ww {

// The delegate's four window builders and the launch-time setup check over `services`.
class WindowBuilders final {
public:
    explicit WindowBuilders(WindowServices services) : services_(std::move(services)) {}

    std::unique_ptr<EditorWindowControlling> makeMainWindowController(AppDelegate &delegate) const;
    std::unique_ptr<SettingsWindowControlling> makeSettingsWindowController(AppDelegate &delegate) const;
    std::unique_ptr<HelpWindowControlling> makeHelpWindowController(AppDelegate &delegate) const;
    void checkSetup(AppDelegate &delegate) const;

private:
    WindowServices services_;
};

} // namespace ww
