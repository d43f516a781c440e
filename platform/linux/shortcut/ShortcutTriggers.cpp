/*
 * Writes a shortcut as text in the portal's form and in GTK's. Both functions take the key's name
 * from keysymName and put the modifiers before it in table order, one joining the parts with plus
 * signs, the other appending bracketed names. Without a key name both return nothing, so modifiers
 * never stand alone.
 */
#include "platform/linux/shortcut/ShortcutTriggers.h"

#include "platform/linux/shortcut/NamedKeys.h"
#include "platform/linux/x11/XkbKeyboardLayout.h"

#include <QStringList>

#include <xkbcommon/xkbcommon.h>

namespace ww {

namespace {

std::optional<QString> keysymName(const Shortcut &shortcut)
{
    // Named keys are answered before any layout is loaded. One with a null keysym ends here with
    // nothing and does not fall back to the layout.
    if (const std::optional<NamedKey> named = namedKey(shortcut.keyCode))
        return named->keysym ? std::optional(QString::fromLatin1(named->keysym)) : std::nullopt;
    std::unique_ptr<XkbKeyboardLayout> layout = XkbKeyboardLayout::load(KeyboardLayoutKind::asciiCapable);
    // If neither layout loads, the character becomes 0 and the next test rejects it.
    if (!layout)
        layout = XkbKeyboardLayout::unitedStates();
    const char32_t character = layout ? layout->character(shortcut.keyCode) : 0;
    if (character < 0x20 || character == 0x7f)
        return std::nullopt;
    const xkb_keysym_t keysym = xkb_utf32_to_keysym(character);
    char name[64];
    // xkb_keysym_get_name returns -1 for an invalid keysym, so the buffer is read only after a
    // positive length.
    if (keysym == XKB_KEY_NoSymbol || xkb_keysym_get_name(keysym, name, sizeof name) <= 0)
        return std::nullopt;
    return QString::fromLatin1(name);
}

// The modifiers in the program's order: Ctrl, Shift, Alt, Super.
struct Modifier {
    Qt::KeyboardModifier flag;
    const char *portal;
    const char *gtk;
};
constexpr Modifier modifiers[] = {
    {Qt::ControlModifier, "CTRL", "<Control>"},
    {Qt::ShiftModifier, "SHIFT", "<Shift>"},
    {Qt::AltModifier, "ALT", "<Alt>"},
    {Qt::MetaModifier, "LOGO", "<Super>"},
};

} // namespace

std::optional<QString> portalTrigger(const Shortcut &shortcut)
{
    const std::optional<QString> key = keysymName(shortcut);
    if (!key)
        return std::nullopt;
    QStringList parts;
    for (const Modifier &modifier : modifiers) {
        if (shortcut.modifiers.testFlag(modifier.flag))
            parts << QString::fromLatin1(modifier.portal);
    }
    parts << *key;
    return parts.join(u'+');
}

std::optional<QString> gtkAccelerator(const Shortcut &shortcut)
{
    const std::optional<QString> key = keysymName(shortcut);
    if (!key)
        return std::nullopt;
    QString accelerator;
    for (const Modifier &modifier : modifiers) {
        if (shortcut.modifiers.testFlag(modifier.flag))
            accelerator += QString::fromLatin1(modifier.gtk);
    }
    return accelerator + *key;
}

} // namespace ww
