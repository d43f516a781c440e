/*
 * Looks up keys that are named rather than read from the layout, by X key code in a fixed table.
 * Callers try this first and turn to the keyboard layout when it finds nothing.
 */
#include "platform/linux/shortcut/NamedKeys.h"

namespace ww {

namespace {

// Key codes are unique, so the order of rows does not matter. They do not run on with the function
// keys: F10 is 76, F11 is 95 and F13 is 191. A null keysym must be checked for before it is used
// as a string.
constexpr NamedKey namedKeys[] = {
    {36, Qt::Key_Return, "Return"},
    {23, Qt::Key_Tab, "Tab"},
    {65, Qt::Key_Space, "space"},
    {22, Qt::Key_Backspace, "BackSpace"},
    {9, Qt::Key_Escape, "Escape"},
    {104, Qt::Key_Enter, "KP_Enter"},
    {118, Qt::Key_Insert, "Insert"},
    {110, Qt::Key_Home, "Home"},
    {112, Qt::Key_PageUp, "Page_Up"},
    {119, Qt::Key_Delete, "Delete"},
    {115, Qt::Key_End, "End"},
    {117, Qt::Key_PageDown, "Page_Down"},
    {113, Qt::Key_Left, "Left"},
    {114, Qt::Key_Right, "Right"},
    {116, Qt::Key_Down, "Down"},
    {111, Qt::Key_Up, "Up"},
    {67, Qt::Key_F1, "F1"},
    {68, Qt::Key_F2, "F2"},
    {69, Qt::Key_F3, "F3"},
    {70, Qt::Key_F4, "F4"},
    {71, Qt::Key_F5, "F5"},
    {72, Qt::Key_F6, "F6"},
    {73, Qt::Key_F7, "F7"},
    {74, Qt::Key_F8, "F8"},
    {75, Qt::Key_F9, "F9"},
    {76, Qt::Key_F10, "F10"},
    {95, Qt::Key_F11, "F11"},
    {96, Qt::Key_F12, "F12"},
    {191, Qt::Key_F13, "F13"},
    {192, Qt::Key_F14, "F14"},
    {193, Qt::Key_F15, "F15"},
    {194, Qt::Key_F16, "F16"},
    {195, Qt::Key_F17, "F17"},
    {196, Qt::Key_F18, "F18"},
    {197, Qt::Key_F19, "F19"},
    {198, Qt::Key_F20, "F20"},
    {123, Qt::Key_VolumeUp, nullptr},
    {122, Qt::Key_VolumeDown, nullptr},
    {121, Qt::Key_VolumeMute, nullptr},
    {135, Qt::Key_Menu, "Menu"},
    {77, Qt::Key_Clear, "Clear"},
};

} // namespace

// The entry is returned by value, and its keysym points to a string literal, so it stays valid for
// the whole run. For example, 36 gives Return.
std::optional<NamedKey> namedKey(std::uint32_t keyCode)
{
    for (const NamedKey &named : namedKeys) {
        if (named.keyCode == keyCode)
            return named;
    }
    return std::nullopt;
}

} // namespace ww
