#pragma once

#include <QList>
#include <QtGlobal>

#include <cstdint>
#include <optional>

namespace ww::x11 {

// The process of the client that made `window`: its _NET_WM_PID, else that of a managed window the
// same client made (toolkits ask for the clipboard through hidden windows that carry no pid).
std::optional<qint32> processOfWindow(std::uint32_t window);

// The windows the keyboard's keys go to: the one with the input focus and the active one (the focus
// may sit in the frame around it); the root window, none or the pointer's root is no window.
QList<std::uint32_t> keyboardWindows();

// Whether this program's own X connection made `window`: a window may claim any process as its own.
bool isOwnWindow(std::uint32_t window);

// The process whose window owns CLIPBOARD (or PRIMARY), when it can be told.
std::optional<qint32> clipboardOwnerProcess(bool primary = false);

} // namespace ww::x11
