#pragma once

namespace ww {

// Return or Enter on a focused push or tool button presses that button, in every window of the
// program, before any window-wide use of the key (a default button, a shortcut). Installed once
// for the application; later calls do nothing.
void letReturnPressFocusedButtons();

} // namespace ww
