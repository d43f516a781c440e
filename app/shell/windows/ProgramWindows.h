#pragma once

#include "app/shell/AppShell.h"
#include "app/shell/windows/ProgramServices.h"
#include "app/shell/windows/WindowServices.h"

namespace ww {

// The recipes of the program's four windows over its one set of services and the desktop's window
// pieces, as the shell makes each on first use.
AppShell::Windows programWindows(const ProgramServices &services, const WindowServices &desktop);

} // namespace ww
