#pragma once

#include "app/shell/AppDelegate.h"

namespace ww {

// The application delegate's builders over this desktop's pieces: the activity host, our updater,
// the journal, the X11 global shortcut, the keyring, the windows and the Services provider on the
// session bus.
AppDelegate::Seams desktopSeams();

// Names the program on the desktop: its name, version, desktop-file id and icon.
void identifyProgram();

} // namespace ww
