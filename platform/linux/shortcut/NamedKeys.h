#pragma once

#include <Qt>

#include <cstdint>
#include <optional>

namespace ww {

// A key that types no character, the same on every layout: what the display text shows for it and
// its keysym name, which the portal's trigger and GNOME's accelerators take (none for the volume
// keys, which are offered to neither).
struct NamedKey {
    std::uint32_t keyCode; // X key code
    Qt::Key key;
    const char *keysym;
};

// Nothing for a key that types a character (its symbol comes from the layout) or that has no name here.
std::optional<NamedKey> namedKey(std::uint32_t keyCode);

} // namespace ww
