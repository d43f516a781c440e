#pragma once

#include "app/onboarding/SetupViewModel.h"
#include "app/onboarding/views/SetupWindowController.h"
#include "app/ports/AccessibilityTrusting.h"
#include "app/shell/AppShell.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/windows/ProgramServices.h"
#include "app/shell/windows/WindowServices.h"

#include <memory>
#include <optional>

namespace ww {

// The first-run setup window as the shell drives it: the SetupViewModel with the setup check's
// trust and the program's key store and corrector factory, and its SetupWindowController.
class ShellSetupWindow final : public SetupWindowControlling {
public:
    ShellSetupWindow(AppShell &shell, const ProgramServices &services, const WindowServices &desktop,
                     std::shared_ptr<AccessibilityTrusting> trust);
    ~ShellSetupWindow() override;

    QWidget *window() const override { return controller_->window(); }
    // The texts and the title.
    void applyLanguage(const Localizer &localizer) override { model_->setStrings(SetupStrings(localizer)); }
    void stopPolling() override { model_->stopPolling(); }

    SetupViewModel &model() const { return *model_; }

    // The launch-time decision, run after launch has returned: shows the window when setup is
    // neither dismissed nor done, with one trust for the check and the window.
    static void check(AppShell &shell, const ProgramServices &services, const WindowServices &desktop);

private:
    std::unique_ptr<SetupViewModel> model_;
    std::unique_ptr<SetupWindowController> controller_; // after the model: the window goes first
};

} // namespace ww
