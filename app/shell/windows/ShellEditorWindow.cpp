#include "app/shell/windows/ShellEditorWindow.h"

#include "app/shell/editor/view/MainWindow.h"
#include "app/shell/windows/WindowParts.h"

namespace ww {

ShellEditorWindow::ShellEditorWindow(AppDelegate &delegate, const WindowServices &services)
{
    MainDependencies deps{
        .correctors = windowParts::correctors(delegate, services),
        .keys = windowParts::keychain(services),
        .settings = delegate.sharedSettings(),
        .usage = std::make_shared<UsageStoreRecorder>(windowParts::usageStore(services)),
        .presets = std::make_shared<PresetStoreFile>(
            std::make_shared<PresetStore>(std::make_shared<FileStorage>(services.dataDirectory))),
        .sound = windowParts::sound(delegate, services),
        .clipboard = services.clipboard(),
        .now = windowParts::now,
        .strings = MainStrings(delegate.localizer()),
        .onDevice = services.onDevice(),
    };
    model_ = std::make_unique<MainViewModel>(std::move(deps));
    model_->onOpenSettings = windowParts::weakly(delegate, &AppDelegate::showSettingsWindow);
    model_->onOpenHelp = windowParts::weakly(delegate, &AppDelegate::showHelpWindow);
    controller_ = std::make_unique<MainWindowController>(model_.get());
}

ShellEditorWindow::~ShellEditorWindow() = default;

void ShellEditorWindow::showNoTrayNotice()
{
    controller_->content()->showNoTrayNotice();
}

void ShellEditorWindow::applyLanguage(const Localizer &localizer)
{
    // The title stays "Wordwarden" in every language.
    model_->setStrings(MainStrings(localizer));
}

} // namespace ww
