#pragma once

#include <optional>

namespace ww::x11 {

// The X key code of the physical key that has the macOS virtual key code `virtualKey` (ANSI
// positions, through the evdev codes that X adds 8 to): 30, the key right of P, is 35 here.
std::optional<unsigned> xKeyCodeForVirtualKey(unsigned virtualKey);
// The reverse, for a key the user pressed; nothing for keys the Mac keyboard does not have.
std::optional<unsigned> virtualKeyForXKeyCode(unsigned xKeyCode);

} // namespace ww::x11
