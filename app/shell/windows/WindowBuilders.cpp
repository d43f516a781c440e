#include "app/shell/windows/WindowBuilders.h"

#include "app/shell/windows/ShellEditorWindow.h"
#include "app/shell/windows/ShellHelpWindow.h"
#include "app/shell/windows/ShellSettingsWindow.h"
#include "app/shell/windows/ShellSetupWindow.h"

namespace ww {

void addWindowBuilders(AppDelegate::Seams &seams, WindowServices services)
{
    const auto shared = std::make_shared<const WindowServices>(std::move(services));
    seams.makeMainWindowController = [shared](AppDelegate &delegate) {
        return std::make_unique<ShellEditorWindow>(delegate, *shared);
    };
    seams.makeSettingsWindowController = [shared](AppDelegate &delegate) {
        return std::make_unique<ShellSettingsWindow>(delegate, *shared);
    };
    seams.makeHelpWindowController = [](AppDelegate &delegate) { return std::make_unique<ShellHelpWindow>(delegate); };
    seams.setupCheck = [shared](AppDelegate &delegate) { ShellSetupWindow::check(delegate, *shared); };
}

} // namespace ww
