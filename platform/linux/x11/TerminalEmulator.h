#pragma once

#include <QString>

namespace ww::x11 {

// Whether a window's WM_CLASS names a terminal emulator.
bool isTerminalEmulator(const QString &wmInstance, const QString &wmClass);

} // namespace ww::x11
