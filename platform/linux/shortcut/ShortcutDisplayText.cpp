/*
 * Turns a stored key code and modifiers into a Qt key sequence and its text. Fixed names come
 * first, then the character the key types on a layout.
 */
#include "platform/linux/shortcut/ShortcutDisplayText.h"

#include "platform/linux/shortcut/NamedKeys.h"
#include "platform/linux/x11/XkbKeyboardLayout.h"

namespace ww {

namespace {

std::optional<Qt::Key> qtKey(std::uint32_t keyCode)
{
    if (const std::optional<NamedKey> named = namedKey(keyCode))
        return named->key;
    // Loaded on each call; the built-in US layout is the last resort.
    std::unique_ptr<XkbKeyboardLayout> layout = XkbKeyboardLayout::load(KeyboardLayoutKind::asciiCapable);
    if (!layout)
        layout = XkbKeyboardLayout::load(KeyboardLayoutKind::current);
    if (!layout)
        layout = XkbKeyboardLayout::unitedStates();
    const char32_t character = layout ? layout->character(keyCode) : 0;
    // Zero (no character) and control characters have no symbol to show. A printable one is raised
    // to upper case: 'a' (0x61) becomes 0x41, Qt::Key_A.
    if (character < 0x20 || character == 0x7f)
        return std::nullopt;
    // Qt names a character key by its upper-case code point.
    return static_cast<Qt::Key>(QChar::toUpper(static_cast<char32_t>(character)));
}

} // namespace

QKeySequence shortcutKeySequence(const Shortcut &shortcut)
{
    const std::optional<Qt::Key> key = qtKey(shortcut.keyCode);
    if (!key)
        return {};
    return QKeySequence(QKeyCombination(shortcut.modifiers, *key));
}

QString shortcutDisplayText(const Shortcut &shortcut)
{
    // NativeText may be translated, so it suits display, not storage. An empty sequence gives
    // empty text.
    return shortcutKeySequence(shortcut).toString(QKeySequence::NativeText);
}

} // namespace ww
