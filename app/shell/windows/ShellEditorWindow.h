#pragma once

#include "app/shell/AppShell.h"
#include "app/shell/ShellWindows.h"
#include "app/editor/MainViewModel.h"
#include "app/editor/view/MainWindowController.h"
#include "app/shell/windows/ProgramServices.h"

#include <memory>

namespace ww {

// The editor window as the shell drives it: the MainViewModel over the program's services, and
// its MainWindowController.
class ShellEditorWindow final : public EditorWindowControlling {
public:
    // Builds the model and the window with the shell's settings and current language; shows nothing.
    ShellEditorWindow(AppShell &shell, const ProgramServices &services);
    ~ShellEditorWindow() override;

    QWidget *window() const override { return controller_->window(); }
    void applyLanguage(const Localizer &localizer) override;
    void showReview(const CorrectionReview &review, const std::optional<CorrectionRun> &run) override
    {
        model_->showReview(review, run);
    }
    void reload() override { model_->reload(); }
    void showNoTrayNotice() override;

    MainViewModel &model() const { return *model_; }
    MainWindowController &controller() const { return *controller_; }

private:
    std::unique_ptr<MainViewModel> model_;
    std::unique_ptr<MainWindowController> controller_; // after the model: the window goes first
};

} // namespace ww
