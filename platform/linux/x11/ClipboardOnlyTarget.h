#pragma once

#include "app/ports/TargetApp.h"

namespace ww {

// Whether the correction for `app` must only be left on the clipboard, never sent to it as input:
// a terminal emulator (known by its window's WM_CLASS) types a paste at its prompt, and a line
// break in it runs a command. Asked while the target's window is the active one.
bool isClipboardOnlyTarget(const TargetApp &app);

} // namespace ww
