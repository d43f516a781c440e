/*
 * Gathers the shell's settings, the shared services and the desktop's pieces into the dependencies
 * of the settings window. Callbacks into the shell hold it weakly, so they fall back to a plain
 * result when it is gone. The shortcut recorder is made on demand by a factory and remembered
 * here, because a language change has to reach it separately.
 */
#include "app/shell/windows/ShellSettingsWindow.h"

#include "app/services/settings/ProviderDisplayName.h"

namespace ww {

ShellSettingsWindow::ShellSettingsWindow(AppShell &shell, const ProgramServices &services,
                                         const WindowServices &desktop)
    : restringRecorder_(desktop.restringShortcutRecorder)
{
    ShortcutRecorderFactory recorder;
    // Without both a maker and a shortcut package the factory stays empty.
    if (desktop.makeShortcutRecorder && shell.globalShortcuts()) {
        recorder = [this, make = desktop.makeShortcutRecorder, package = shell.globalShortcuts(),
                    localizer = shell.localizer()](QWidget *parent) {
            // Can run while controller_ is still being constructed; recorder_ is declared before
            // it and so already exists. The QPointer turns null when the widget is deleted.
            recorder_ = make(*package, parent, localizer);
            return recorder_.data();
        };
    }
    SettingsWindowDependencies deps{
        .settings = shell.settings(),
        .keys = services.keys,
        .correctors = services.correctors,
        .onDevice = services.onDevice,
        .launch = desktop.launchAtLogin(),
        .usage = services.usage,
        .savePanel = desktop.savePanel([self = QPointer<AppShell>(&shell)] {
            // Looked up when the panel asks, so the name follows a language change.
            return self ? SettingsStrings(self->localizer()).csvFileType : QString();
        }),
        .sound = services.sound,
        .updates = &shell.updates(),
        .shortcutRecorder = std::move(recorder),
        .onKeysChanged = shellOperation(shell, &AppShell::reloadEditorModels),
        .providerName = [self = QPointer<AppShell>(&shell)](Provider provider) {
            return self ? providerDisplayName(provider, self->localizer()) : providerDisplayName(provider);
        },
        .now = services.now,
        .usageFolder = services.dataDirectory,
    };
    controller_ = std::make_unique<SettingsWindowController>(std::move(deps), SettingsStrings(shell.localizer()));
}

ShellSettingsWindow::~ShellSettingsWindow() = default;

QWidget *ShellSettingsWindow::window() const
{
    return &controller_->window();
}

void ShellSettingsWindow::applyLanguage(const Localizer &localizer)
{
    controller_->apply(SettingsStrings(localizer));
    // recorder_ is null until the factory has run.
    if (recorder_ && restringRecorder_)
        restringRecorder_(recorder_, localizer);
}

} // namespace ww
