#include "platform/linux/shortcut/ShortcutTriggers.h"

#include "platform/linux/x11/VirtualKeyCodes.h"
#include "platform/linux/x11/XkbKeyboardLayout.h"

#include <QStringList>

#include <xkbcommon/xkbcommon.h>

#include <utility>

namespace ww {

namespace {

// Keys that type no character, by macOS virtual key code, with their keysym names.
constexpr std::pair<unsigned, const char *> namedKeys[] = {
    {36, "Return"}, {48, "Tab"},       {49, "space"},     {51, "BackSpace"}, {53, "Escape"},  {76, "KP_Enter"},
    {114, "Insert"}, {115, "Home"},    {116, "Page_Up"},  {117, "Delete"},   {119, "End"},    {121, "Page_Down"},
    {123, "Left"},  {124, "Right"},    {125, "Down"},     {126, "Up"},       {122, "F1"},     {120, "F2"},
    {99, "F3"},     {118, "F4"},       {96, "F5"},        {97, "F6"},        {98, "F7"},      {100, "F8"},
    {101, "F9"},    {109, "F10"},      {103, "F11"},      {111, "F12"},      {105, "F13"},    {107, "F14"},
    {113, "F15"},   {106, "F16"},      {64, "F17"},       {79, "F18"},       {80, "F19"},     {90, "F20"},
    {110, "Menu"},  {71, "Clear"},
};

std::optional<QString> keysymName(const Shortcut &shortcut)
{
    for (const auto &[code, name] : namedKeys) {
        if (code == shortcut.keyCode)
            return QString::fromLatin1(name);
    }
    const std::optional<unsigned> xKeyCode = x11::xKeyCodeForVirtualKey(shortcut.keyCode);
    if (!xKeyCode)
        return std::nullopt;
    std::unique_ptr<XkbKeyboardLayout> layout = XkbKeyboardLayout::load(KeyboardLayoutKind::asciiCapable);
    if (!layout)
        layout = XkbKeyboardLayout::unitedStates();
    const char32_t character = layout ? layout->character(*xKeyCode) : 0;
    if (character < 0x20 || character == 0x7f)
        return std::nullopt;
    const xkb_keysym_t keysym = xkb_utf32_to_keysym(character);
    char name[64];
    if (keysym == XKB_KEY_NoSymbol || xkb_keysym_get_name(keysym, name, sizeof name) <= 0)
        return std::nullopt;
    return QString::fromLatin1(name);
}

// The modifiers in the program's order: Command (Ctrl), Shift, Option (Alt), Control (Super).
struct Modifier {
    std::uint64_t flag;
    const char *portal;
    const char *gtk;
};
constexpr Modifier modifiers[] = {
    {modifierFlag::command, "CTRL", "<Control>"},
    {modifierFlag::shift, "SHIFT", "<Shift>"},
    {modifierFlag::option, "ALT", "<Alt>"},
    {modifierFlag::control, "LOGO", "<Super>"},
};

} // namespace

std::optional<QString> portalTrigger(const Shortcut &shortcut)
{
    const std::optional<QString> key = keysymName(shortcut);
    if (!key)
        return std::nullopt;
    QStringList parts;
    for (const Modifier &modifier : modifiers) {
        if (shortcut.modifierFlags & modifier.flag)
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
        if (shortcut.modifierFlags & modifier.flag)
            accelerator += QString::fromLatin1(modifier.gtk);
    }
    return accelerator + *key;
}

} // namespace ww
