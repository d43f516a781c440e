#include "platform/linux/x11/X11Connection.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <QHash>
#include <QMutex>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace ww::x11 {

namespace {

QNativeInterface::QX11Application *application()
{
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

xcb_connection_t *connection()
{
    QNativeInterface::QX11Application *x11 = application();
    return x11 ? x11->connection() : nullptr;
}

_XDisplay *display()
{
    QNativeInterface::QX11Application *x11 = application();
    return x11 ? x11->display() : nullptr;
}

QByteArray displayName()
{
    _XDisplay *ours = display();
    return ours ? QByteArray(XDisplayString(ours)) : QByteArray();
}

std::uint32_t rootWindow()
{
    xcb_connection_t *c = connection();
    if (!c)
        return 0;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : 0;
}

std::uint32_t atom(const char *name)
{
    xcb_connection_t *c = connection();
    if (!c)
        return 0;
    // An atom stands for the life of the server, and the application keeps its one connection:
    // each name costs a round trip once, not at every look at the frontmost window.
    static QMutex mutex;
    static QHash<QByteArray, std::uint32_t> known;
    const QByteArray key(name);
    {
        const QMutexLocker lock(&mutex);
        if (const auto found = known.constFind(key); found != known.cend())
            return *found;
    }
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr), &std::free);
    if (!reply || reply->atom == 0)
        return 0;
    const QMutexLocker lock(&mutex);
    known.insert(key, reply->atom);
    return reply->atom;
}

QByteArray atomName(std::uint32_t atom)
{
    xcb_connection_t *c = connection();
    if (!c || atom == 0)
        return {};
    const Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr), &std::free);
    if (!reply)
        return {};
    return QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

QByteArray windowProperty(std::uint32_t window, std::uint32_t property, std::uint32_t type, std::uint32_t maxBytes)
{
    xcb_connection_t *c = connection();
    if (!c || window == 0 || property == 0)
        return {};
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, (maxBytes + 3) / 4), nullptr), &std::free);
    if (!reply || reply->type == XCB_NONE || (type != XCB_GET_PROPERTY_TYPE_ANY && reply->type != type))
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

} // namespace ww::x11
