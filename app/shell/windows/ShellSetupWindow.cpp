/*
 * Decides at launch whether setup is needed and, if so, builds its window and hands it to the
 * shell. The decision is asynchronous, so what its callback needs is held by value or weakly. An
 * open window also follows changes to the local model settings, through tasks started from the
 * settings' signals.
 */
#include "app/shell/windows/ShellSetupWindow.h"

#include "app/onboarding/SetupLaunch.h"
#include "app/onboarding/TimerTicker.h"
#include "core/async/Spawn.h"

#include <QPointer>

namespace ww {

namespace {

// A free function taking the pointer by value: a coroutine keeps its parameters in its own frame,
// whereas a lambda's captures would go with the lambda. The model may be deleted before the body
// starts, hence the test.
QCoro::Task<> followIfAlive(QPointer<SetupViewModel> model)
{
    if (model)
        co_await model->followLocalModelSetting();
}

} // namespace

ShellSetupWindow::ShellSetupWindow(AppShell &shell, const ProgramServices &services, const WindowServices &desktop,
                                   std::shared_ptr<AccessibilityTrusting> trust)
{
    SetupViewModel::Dependencies deps{
        .accessibility = std::move(trust),
        .keys = services.keys,
        .correctors = services.correctors,
        .ticker = std::make_shared<TimerTicker>(),
        .flag = &shell.settings(),
        .settings = &shell.settings(),
        .onDevice = services.onDevice,
        .onKeysChanged = shellOperation(shell, &AppShell::reloadEditorModels),
        .onClose = shellOperation(shell, &AppShell::hideSetupWindow),
        .currentShortcut = [self = QPointer<AppShell>(&shell)] { return self ? self->currentShortcutText() : std::nullopt; },
        .session = DesktopSession{.tray = shell.trayShown(), .wayland = shell.waylandSession()},
        .onDeviceSwitch = &shell.settings(),
        .localModel = &shell.settings(),
    };
    model_ = std::make_unique<SetupViewModel>(SetupStrings(shell.localizer()), std::move(deps));
    // The settings window may change the switch or the address while setup shows.
    const auto follow = [model = QPointer<SetupViewModel>(model_.get())] {
        spawn([model] { return followIfAlive(model); });
    };
    // The model is the context object, so both connections end with it.
    QObject::connect(&shell.settings(), &SettingsStore::onDeviceEnabledChanged, model_.get(), follow);
    QObject::connect(&shell.settings(), &SettingsStore::localModelAddressChanged, model_.get(), follow);
    controller_ = std::make_unique<SetupWindowController>(model_.get(), desktop.openAccessibilitySettings);
}

ShellSetupWindow::~ShellSetupWindow() = default;

void ShellSetupWindow::check(AppShell &shell, const ProgramServices &services, const WindowServices &desktop)
{
    // Made once here and passed on, so the window watches the same trust object the decision used.
    const std::shared_ptr<AccessibilityTrusting> trust = desktop.accessibilityTrust();
    SetupLaunch launch{.accessibility = trust, .keys = services.keys, .flag = &shell.settings()};
    // The shell runs this check after launch has returned: the decision starts now, and ends
    // once the key store has answered.
    SetupLaunch::decide(launch, [self = QPointer<AppShell>(&shell), services, desktop, trust](std::optional<bool> keyPresent) {
        // The shell may be gone by the time the key store answers.
        if (!self)
            return;
        auto window = std::make_unique<ShellSetupWindow>(*self, services, desktop, trust);
        // Gives the model the answer already fetched, before the shell receives the window; after
        // the move below, the local pointer is empty.
        window->model().refresh(keyPresent);
        self->setSetupWindowController(std::move(window));
    });
}

} // namespace ww
