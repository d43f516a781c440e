#pragma once

#include <QString>

namespace ww::x11 {

enum class TerminalKind {
    none,             // not a terminal: Ctrl+C and Ctrl+V
    shiftedShortcuts, // copies with Ctrl+Shift+C and pastes with Ctrl+Shift+V; Ctrl+C would interrupt
    primaryOnly,      // binds neither: its selection is PRIMARY, pasted with Shift+Insert
};

// Which kind of terminal emulator a window's WM_CLASS names.
TerminalKind terminalKind(const QString &wmInstance, const QString &wmClass);

} // namespace ww::x11
