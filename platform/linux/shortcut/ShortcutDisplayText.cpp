#include "platform/linux/shortcut/ShortcutDisplayText.h"

#include "platform/linux/x11/VirtualKeyCodes.h"
#include "platform/linux/x11/XkbKeyboardLayout.h"

#include <utility>

namespace ww {

namespace {

// Keys that type no character, by macOS virtual key code.
constexpr std::pair<unsigned, Qt::Key> namedKeys[] = {
    {36, Qt::Key_Return},    {48, Qt::Key_Tab},      {49, Qt::Key_Space},     {51, Qt::Key_Backspace},
    {53, Qt::Key_Escape},    {76, Qt::Key_Enter},    {114, Qt::Key_Insert},   {115, Qt::Key_Home},
    {116, Qt::Key_PageUp},   {117, Qt::Key_Delete},  {119, Qt::Key_End},      {121, Qt::Key_PageDown},
    {123, Qt::Key_Left},     {124, Qt::Key_Right},   {125, Qt::Key_Down},     {126, Qt::Key_Up},
    {122, Qt::Key_F1},       {120, Qt::Key_F2},      {99, Qt::Key_F3},        {118, Qt::Key_F4},
    {96, Qt::Key_F5},        {97, Qt::Key_F6},       {98, Qt::Key_F7},        {100, Qt::Key_F8},
    {101, Qt::Key_F9},       {109, Qt::Key_F10},     {103, Qt::Key_F11},      {111, Qt::Key_F12},
    {105, Qt::Key_F13},      {107, Qt::Key_F14},     {113, Qt::Key_F15},      {106, Qt::Key_F16},
    {64, Qt::Key_F17},       {79, Qt::Key_F18},      {80, Qt::Key_F19},       {90, Qt::Key_F20},
    {72, Qt::Key_VolumeUp},  {73, Qt::Key_VolumeDown}, {74, Qt::Key_VolumeMute}, {110, Qt::Key_Menu},
    {71, Qt::Key_Clear},
};

std::optional<Qt::Key> qtKey(unsigned virtualKey)
{
    for (const auto &[code, key] : namedKeys) {
        if (code == virtualKey)
            return key;
    }
    const std::optional<unsigned> xKeyCode = x11::xKeyCodeForVirtualKey(virtualKey);
    if (!xKeyCode)
        return std::nullopt;
    std::unique_ptr<XkbKeyboardLayout> layout = XkbKeyboardLayout::load(KeyboardLayoutKind::asciiCapable);
    if (!layout)
        layout = XkbKeyboardLayout::load(KeyboardLayoutKind::current);
    if (!layout)
        layout = XkbKeyboardLayout::unitedStates();
    const char32_t character = layout ? layout->character(*xKeyCode) : 0;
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
    Qt::KeyboardModifiers modifiers;
    if (shortcut.modifierFlags & modifierFlag::command)
        modifiers |= Qt::ControlModifier;
    if (shortcut.modifierFlags & modifierFlag::shift)
        modifiers |= Qt::ShiftModifier;
    if (shortcut.modifierFlags & modifierFlag::option)
        modifiers |= Qt::AltModifier;
    if (shortcut.modifierFlags & modifierFlag::control)
        modifiers |= Qt::MetaModifier;
    return QKeySequence(QKeyCombination(modifiers, *key));
}

QString shortcutDisplayText(const Shortcut &shortcut)
{
    return shortcutKeySequence(shortcut).toString(QKeySequence::NativeText);
}

} // namespace ww
