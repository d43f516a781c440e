#pragma once

#include "app/shell/AppShell.h"
#include "app/shell/ShellWindows.h"
#include "app/editor/MainViewModel.h"
#include "app/editor/view/EditorWindowController.h"
#include "app/editor/view/UnkeptTextQuestion.h"
#include "app/shell/windows/ProgramServices.h"

#include <memory>

namespace ww {

// The editor window as the shell drives it: the MainViewModel over the program's services, and
// its EditorWindowController.
class ShellEditorWindow final : public EditorWindowControlling {
public:
    // Builds the model and the window with the shell's settings and current language; shows nothing.
    ShellEditorWindow(AppShell &shell, const ProgramServices &services);
    ~ShellEditorWindow() override;

    QWidget *window() const override { return controller_->window(); }
    void applyLanguage(const Localizer &localizer) override;
    void showReview(const CorrectionReview &review, const std::optional<CorrectionRun> &run) override;
    bool mayQuit() override;
    void reload() override { model_->reload(); }
    void showNoTrayNotice() override;

    MainViewModel &model() const { return *model_; }
    EditorWindowController &controller() const { return *controller_; }

private:
    // Whether the typed text may go: at once when there is none, else as the user answers.
    bool mayLoseText(UnkeptTextLoss loss);

    std::unique_ptr<MainViewModel> model_;
    std::unique_ptr<EditorWindowController> controller_; // after the model: the window goes first
};

} // namespace ww
