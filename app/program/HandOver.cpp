/*
 * Asks a running copy to open; only `delivered` counts as success.
 */
#include "app/program/HandOver.h"

#include "platform/linux/dbus/RunningCopy.h"

namespace ww {

bool handOverToRunningCopy()
{
    return openRunningCopy() == HandOver::delivered;
}

} // namespace ww
