#pragma once

#include "app/shell/AppShell.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/windows/ProgramServices.h"
#include "app/shell/windows/WindowServices.h"
#include "app/settings/view/SettingsWindowController.h"
#include "app/settings/view/SettingsWindow.h"

#include <QPointer>

#include <memory>

namespace ww {

// The settings window as the shell drives it: its SettingsWindowController over the program's
// services, the shell's update controller and the global-shortcut package's recorder.
class ShellSettingsWindow final : public SettingsWindowControlling {
public:
    // Builds the models and the window, centred; shows nothing and reads no keys yet.
    ShellSettingsWindow(AppShell &shell, const ProgramServices &services, const WindowServices &desktop);
    ~ShellSettingsWindow() override;

    QWidget *window() const override;
    // Then the recorder's texts, which the package keeps.
    void applyLanguage(const Localizer &localizer) override;
    void show() override { controller_->show(); }
    void showKeys() override { controller_->showKeys(); }
    void closeBeforeQuit(std::function<void()> quit) override { controller_->closeBeforeQuit(std::move(quit)); }

    SettingsWindowController &controller() const { return *controller_; }
    QWidget *shortcutRecorder() const { return recorder_; }

private:
    std::function<void(QWidget *, const Localizer &)> restringRecorder_;
    QPointer<QWidget> recorder_;
    std::unique_ptr<SettingsWindowController> controller_;
};

} // namespace ww
