#pragma once

namespace ww {

// A start of the program while a copy of it runs in this session, as desktop applications do it:
// the running copy opens its editor window. True when it did; this start then ends. A copy the
// session bus cannot reach is not handed over to: this start goes on, and the tray menu warns of
// the other copy.
bool handOverToRunningCopy();

} // namespace ww
