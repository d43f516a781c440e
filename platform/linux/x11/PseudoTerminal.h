#pragma once

#include <QtGlobal>

namespace ww {

// Whether the process `pid` holds the master side of a pseudo-terminal open, as a terminal
// emulator does for the shell it runs.
bool holdsPseudoTerminalMaster(qint32 pid);

} // namespace ww
