#include "platform/linux/session/DisplaySession.h"

namespace ww {

DisplaySession currentDisplaySession(const QProcessEnvironment &environment)
{
    // The program may be started with QT_QPA_PLATFORM=xcb, but WAYLAND_DISPLAY still names the
    // compositor the desktop's other applications draw on.
    if (environment.value(QStringLiteral("XDG_SESSION_TYPE")).compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0)
        return DisplaySession::wayland;
    if (!environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return DisplaySession::wayland;
    return DisplaySession::x11;
}

} // namespace ww
