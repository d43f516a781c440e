#pragma once

#include <Qt>

#include <cstdint>
#include <optional>
#include <vector>

namespace ww {

// The X modifier mask of Qt's modifiers: Alt is Mod1, Meta (Super) Mod4.
std::uint16_t xModifiers(Qt::KeyboardModifiers modifiers);

// A passive grab of one key with its modifiers on the root window, in every combination with
// CapsLock and NumLock.
struct KeyGrab {
    std::uint8_t keyCode = 0;
    std::uint16_t modifiers = 0;
    std::vector<std::uint16_t> lockVariants;
};

// Nothing when another client holds any of the combinations (BadAccess); then none stays grabbed.
std::optional<KeyGrab> grabKey(std::uint8_t keyCode, std::uint16_t modifiers);
void ungrabKey(const KeyGrab &grab);

// The CapsLock and NumLock states grabbed with each key in the current keymap.
std::vector<std::uint16_t> lockVariants();

// The modifier bit NumLock sits on in the current keymap (0 when none).
std::uint16_t numLockMask();

} // namespace ww
