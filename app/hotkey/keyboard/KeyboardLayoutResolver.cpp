/*
 * Tries two layouts in turn and returns the first key code found. A layout that can't be loaded
 * counts like one without the character.
 */
#include "app/hotkey/keyboard/KeyboardLayoutResolver.h"

namespace ww {

std::optional<quint16> KeyboardLayoutResolver::keyCode(QChar character) const
{
    for (const KeyboardLayoutKind kind : {KeyboardLayoutKind::asciiCapable, KeyboardLayoutKind::current}) {
        if (const std::unique_ptr<KeyboardLayout> layout = layout_(kind)) {
            if (const std::optional<quint16> code = layout->keyCode(character))
                return code;
        }
    }
    return std::nullopt;
}

} // namespace ww
