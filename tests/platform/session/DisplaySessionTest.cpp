/*
 * Checks how the display session is chosen from environment variables: either a Wayland session
 * type, in any of the tested spellings, or a set Wayland display is enough, and X11 is what
 * remains.
 */
#include "platform/linux/session/DisplaySession.h"

#include <gtest/gtest.h>

using namespace ww;

namespace {

// A null pointer leaves the variable out, while "" inserts it with an empty value; both must give
// the same result.
struct Case {
    const char *sessionType; // nullptr: unset
    const char *waylandDisplay;
    DisplaySession expected;
};

const Case cases[] = {
    {nullptr, nullptr, DisplaySession::x11},
    {"x11", nullptr, DisplaySession::x11},
    {"tty", nullptr, DisplaySession::x11},
    {"wayland", nullptr, DisplaySession::wayland},
    {"Wayland", nullptr, DisplaySession::wayland},
    // GNOME's session started without the session type, or a nested compositor.
    {nullptr, "wayland-0", DisplaySession::wayland},
    {"x11", "wayland-1", DisplaySession::wayland},
    // An empty variable is an unset one.
    {"", "", DisplaySession::x11},
};

TEST(DisplaySession, FollowsSessionTypeAndWaylandDisplay)
{
    for (const Case &c : cases) {
        QProcessEnvironment environment;
        // Present in every row, including those that expect Wayland, so an X display alone must
        // not decide for X11.
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
        if (c.sessionType)
            environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QString::fromUtf8(c.sessionType));
        if (c.waylandDisplay)
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromUtf8(c.waylandDisplay));
        EXPECT_EQ(currentDisplaySession(environment), c.expected)
            << "XDG_SESSION_TYPE=" << (c.sessionType ? c.sessionType : "(unset)")
            << " WAYLAND_DISPLAY=" << (c.waylandDisplay ? c.waylandDisplay : "(unset)");
    }
}

} // namespace
