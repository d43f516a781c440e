/*
 * Builds the help model and its window from the shell. The two shortcut texts are fetched through
 * callbacks that give nothing once the shell is gone, while the tray and Wayland state are read
 * once, at construction.
 */
#include "app/shell/windows/ShellHelpWindow.h"

#include <QPointer>

namespace ww {

ShellHelpWindow::ShellHelpWindow(AppShell &shell)
    : model_(std::make_unique<HelpModel>(HelpStrings(shell.localizer()), [self = QPointer<AppShell>(&shell)] {
          return self ? self->currentShortcutText() : std::nullopt;
      }, DesktopSession{.tray = shell.trayShown(), .wayland = shell.waylandSession()}, [self = QPointer<AppShell>(&shell)] {
          return self ? self->undoShortcutText() : std::nullopt;
      })),
      controller_(std::make_unique<HelpWindowController>(model_.get()))
{
}

ShellHelpWindow::~ShellHelpWindow() = default;

} // namespace ww
