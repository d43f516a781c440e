#include "app/shell/windows/ShellSetupWindow.h"

#include "app/onboarding/SetupLaunch.h"
#include "app/onboarding/TimerTicker.h"
#include "app/shell/windows/WindowParts.h"

#include <QPointer>

namespace ww {

ShellSetupWindow::ShellSetupWindow(AppDelegate &delegate, const ProgramServices &services, const WindowServices &desktop,
                                   std::shared_ptr<AccessibilityTrusting> trust)
{
    SetupViewModel::Dependencies deps{
        .accessibility = std::move(trust),
        .keys = services.keys,
        .correctors = services.correctors,
        .ticker = std::make_shared<TimerTicker>(),
        .flag = &delegate.settings(),
        .settings = &delegate.settings(),
        .onDevice = services.onDevice,
        .onKeysChanged = windowParts::weakly(delegate, &AppDelegate::reloadEditorModels),
        .onClose = windowParts::weakly(delegate, &AppDelegate::hideSetupWindow),
        .currentShortcut = [self = QPointer<AppDelegate>(&delegate)] { return self ? self->currentShortcutText() : std::nullopt; },
        .session = DesktopSession{.tray = delegate.trayShown(), .wayland = delegate.waylandSession()},
    };
    model_ = std::make_unique<SetupViewModel>(SetupStrings(delegate.localizer()), std::move(deps));
    controller_ = std::make_unique<SetupWindowController>(model_.get(), desktop.openAccessibilitySettings);
}

ShellSetupWindow::~ShellSetupWindow() = default;

void ShellSetupWindow::check(AppDelegate &delegate, const ProgramServices &services, const WindowServices &desktop)
{
    const std::shared_ptr<AccessibilityTrusting> trust = desktop.accessibilityTrust();
    SetupLaunch launch{.accessibility = trust, .keys = services.keys, .flag = &delegate.settings()};
    // The delegate runs this check after launch has returned: the decision starts now, and ends
    // once the key store has answered.
    SetupLaunch::decide(launch, [self = QPointer<AppDelegate>(&delegate), services, desktop, trust](std::optional<bool> keyPresent) {
        if (!self)
            return;
        auto window = std::make_unique<ShellSetupWindow>(*self, services, desktop, trust);
        window->model().refresh(keyPresent);
        self->setSetupWindowController(std::move(window));
    });
}

} // namespace ww
