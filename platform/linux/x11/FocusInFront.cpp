/*
 * Lets the X server's windows confirm or drop the wrapped focus's process on each call.
 */
#include "platform/linux/x11/FocusInFront.h"

#include "platform/linux/x11/FrontmostWindow.h"

namespace ww {

std::optional<std::int32_t> FocusInFront::focusedApplicationPID() const
{
    return x11::focusInFront(focus_.focusedApplicationPID());
}

} // namespace ww
