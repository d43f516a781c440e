#pragma once

#include "app/shell/AppDelegate.h"

namespace ww {

// The application delegate's builders over this desktop's pieces: the activity host, our updater,
// the journal, the X11 global shortcut, the keyring, the windows and the Services provider on the
// session bus.
AppDelegate::Seams desktopSeams();

// Names the program on the desktop: its name, version, desktop-file id and icon.
void identifyProgram();
// Blocks of 128 KiB and more (the usage history's text, read and written with every correction) are
// given back to the system when freed, so a long run does not keep the largest it ever had.
void keepHeapCompact();

} // namespace ww
