#pragma once

#include "app/onboarding/HelpModel.h"
#include "app/onboarding/views/HelpWindowController.h"
#include "app/shell/AppShell.h"
#include "app/shell/ShellWindows.h"

#include <memory>

namespace ww {

// The help window as the shell drives it: the HelpModel showing the shell's current shortcut,
// and its HelpWindowController, which hides the window on close.
class ShellHelpWindow final : public HelpWindowControlling {
public:
    explicit ShellHelpWindow(AppShell &shell);
    ~ShellHelpWindow() override;

    QWidget *window() const override { return controller_->window(); }
    // The texts, then the shortcut in the new language when none is set, then the title.
    void applyLanguage(const Localizer &localizer) override { model_->setStrings(HelpStrings(localizer)); }
    void refreshShortcut() override { model_->refreshShortcut(); }

    HelpModel &model() const { return *model_; }

private:
    std::unique_ptr<HelpModel> model_;
    std::unique_ptr<HelpWindowController> controller_; // after the model: the window goes first
};

} // namespace ww
