#pragma once

#include "app/ports/KeyEventPoster.h"

#include <memory>

struct xkb_keymap;

namespace ww {

// One group of the X server's current keymap (read through xkbcommon-x11) seen as a layout: the
// lowest X key code whose symbol with Control held is the character.
class XkbKeyboardLayout final : public KeyboardLayout {
public:
    // `asciiCapable`: the first group that types every Latin letter a–z; `current`: the group in
    // effect. Nothing without an X server or when no group qualifies.
    static std::unique_ptr<XkbKeyboardLayout> load(KeyboardLayoutKind kind);
    // `load` as the resolver's layout source.
    static KeyboardLayoutLoader loader();
    // The U.S. layout of xkbcommon's own data, for when there is no X server to ask.
    static std::unique_ptr<XkbKeyboardLayout> unitedStates();

    XkbKeyboardLayout(std::shared_ptr<xkb_keymap> keymap, unsigned group);
    std::optional<quint16> keyCode(QChar character) const override;
    // What the key types without modifiers (0 for keys that type nothing).
    char32_t character(unsigned keyCode) const;

private:
    std::shared_ptr<xkb_keymap> keymap_;
    unsigned group_;
};

} // namespace ww
