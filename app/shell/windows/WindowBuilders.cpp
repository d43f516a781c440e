/*
 * Makes the delegate's windows and starts the setup check, passing on the services held since
 * construction. Each call of a make function builds a new window, which the caller then owns.
 */
#include "app/shell/windows/WindowBuilders.h"

#include "app/shell/windows/ShellEditorWindow.h"
#include "app/shell/windows/ShellHelpWindow.h"
#include "app/shell/windows/ShellSettingsWindow.h"
#include "app/shell/windows/ShellSetupWindow.h"

namespace ww {

std::unique_ptr<EditorWindowControlling> WindowBuilders::makeMainWindowController(AppDelegate &delegate) const
{
    return std::make_unique<ShellEditorWindow>(delegate, services_);
}

std::unique_ptr<SettingsWindowControlling> WindowBuilders::makeSettingsWindowController(AppDelegate &delegate) const
{
    return std::make_unique<ShellSettingsWindow>(delegate, services_);
}

std::unique_ptr<HelpWindowControlling> WindowBuilders::makeHelpWindowController(AppDelegate &delegate) const
{
    return std::make_unique<ShellHelpWindow>(delegate);
}

// Returns nothing, because the check hands the window over by itself once its decision is made.
void WindowBuilders::checkSetup(AppDelegate &delegate) const
{
    ShellSetupWindow::check(delegate, services_);
}

} // namespace ww
