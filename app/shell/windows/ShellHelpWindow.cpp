#include "app/shell/windows/ShellHelpWindow.h"

#include <QPointer>

namespace ww {

ShellHelpWindow::ShellHelpWindow(AppDelegate &delegate)
    : model_(std::make_unique<HelpModel>(HelpStrings(delegate.localizer()), [self = QPointer<AppDelegate>(&delegate)] {
          return self ? self->currentShortcutText() : std::nullopt;
      }, DesktopSession{.tray = delegate.trayShown(), .wayland = delegate.waylandSession()})),
      controller_(std::make_unique<HelpWindowController>(model_.get()))
{
}

ShellHelpWindow::~ShellHelpWindow() = default;

} // namespace ww
