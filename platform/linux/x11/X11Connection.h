#pragma once

#include <QByteArray>

#include <cstdint>

struct xcb_connection_t;
struct _XDisplay;

namespace ww::x11 {

// The X connection of this application (Qt's), or null when it does not run on an X server.
xcb_connection_t *connection();
_XDisplay *display();
// The X server's name as this application reached it, empty without one.
QByteArray displayName();
std::uint32_t rootWindow();

// The atom of `name`, 0 without a connection.
std::uint32_t atom(const char *name);
QByteArray atomName(std::uint32_t atom);

// A window's property as bytes (at most `maxBytes`), empty when it is absent or of another type
// (type 0 takes any).
QByteArray windowProperty(std::uint32_t window, std::uint32_t property, std::uint32_t type, std::uint32_t maxBytes = 65536);

} // namespace ww::x11
