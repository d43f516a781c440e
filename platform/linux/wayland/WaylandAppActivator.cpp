/*
 * Routes a request by process id: the X activator serves the processes it reports as running, the
 * callbacks the others.
 */
#include "platform/linux/wayland/WaylandAppActivator.h"

namespace ww {

WaylandAppActivator::WaylandAppActivator(AppActivating &x, ByPid knowsFocus, ByPid refocus)
    : x_(x), knowsFocus_(std::move(knowsFocus)), refocus_(std::move(refocus))
{
}

bool WaylandAppActivator::isRunning(qint32 pid) const
{
    return x_.isRunning(pid) || knowsFocus_(pid);
}

bool WaylandAppActivator::activate(qint32 pid)
{
    // The X activator's answer is final; refocus_ is not tried after a failure.
    if (x_.isRunning(pid))
        return x_.activate(pid);
    return refocus_(pid);
}

} // namespace ww
