/*
 * Packs the making of each window into a function that the shell can call later with itself as the
 * argument. Nothing is built here. The setup entry differs from the others: it starts a check and
 * returns no window.
 */
#include "app/shell/windows/ProgramWindows.h"

#include "app/shell/windows/ShellEditorWindow.h"
#include "app/shell/windows/ShellHelpWindow.h"
#include "app/shell/windows/ShellSettingsWindow.h"
#include "app/shell/windows/ShellSetupWindow.h"

namespace ww {

AppShell::Windows programWindows(const ProgramServices &services, const WindowServices &desktop)
{
    AppShell::Windows windows;
    // Captured by value: the copy shares ownership of the services, so the recipe stays valid
    // after the arguments are gone.
    windows.editor = [services](AppShell &shell) { return std::make_unique<ShellEditorWindow>(shell, services); };
    windows.settings = [services, desktop](AppShell &shell) {
        return std::make_unique<ShellSettingsWindow>(shell, services, desktop);
    };
    windows.help = [](AppShell &shell) { return std::make_unique<ShellHelpWindow>(shell); };
    windows.checkSetup = [services, desktop](AppShell &shell) { ShellSetupWindow::check(shell, services, desktop); };
    return windows;
}

} // namespace ww
