/*
 * Finds the process behind the active window by asking the X server. The connection is opened once
 * in the constructor and kept until the destructor; if it could not be opened, each query answers
 * nothing. A query goes from the root window to the active window and then to its pid, and a
 * missing step ends it, while a missing class only leaves that field empty.
 */
#include "platform/linux/atspi/FrontmostProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ww {

struct X11FrontmostProcess::Display {
    ::Display *connection = nullptr;
};

namespace {

// The first 32-bit item of a window property, or nothing.
std::optional<unsigned long> cardinalProperty(::Display *display, Window window, const char *name, Atom type)
{
    // True looks the atom up without creating it: a name no client has interned cannot be set on a
    // window.
    const Atom property = XInternAtom(display, name, True);
    if (property == None)
        return std::nullopt;
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format, &items, &remaining, &data)
            != Success
        || !data)
        return std::nullopt;
    std::optional<unsigned long> value;
    // Xlib hands back format 32 items as an array of long, 8 bytes each on 64-bit Linux, hence the
    // cast. A property of another type comes back with no items but data that still has to be
    // freed.
    if (actualType == type && format == 32 && items == 1)
        value = *reinterpret_cast<unsigned long *>(data);
    XFree(data);
    return value;
}

} // namespace

X11FrontmostProcess::X11FrontmostProcess()
    : display_(new Display{XOpenDisplay(nullptr)})
{
}

X11FrontmostProcess::~X11FrontmostProcess()
{
    if (display_->connection)
        XCloseDisplay(display_->connection);
    delete display_;
}

std::optional<WindowProcess> X11FrontmostProcess::frontmostProcess() const
{
    ::Display *display = display_->connection;
    if (!display)
        return std::nullopt;
    const std::optional<unsigned long> window
        = cardinalProperty(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (!window || *window == None)
        return std::nullopt;
    const std::optional<unsigned long> pid = cardinalProperty(display, *window, "_NET_WM_PID", XA_CARDINAL);
    if (!pid || *pid == 0)
        return std::nullopt;
    WindowProcess process{static_cast<std::int32_t>(*pid), {}};
    XClassHint hint{nullptr, nullptr};
    // On success the two strings belong to the caller, so they are freed once the class is copied.
    if (XGetClassHint(display, *window, &hint)) {
        process.windowClass = QString::fromUtf8(hint.res_class);
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return process;
}

} // namespace ww
