#include "platform/linux/shortcut/ShortcutDisplayText.h"
#include "platform/linux/shortcut/ShortcutTriggers.h"

#include <gtest/gtest.h>

namespace ww::test {
namespace {

// One key as the menus show it and as the portal and GNOME take it. Keys that type no character
// have one name on every layout; a character key's symbol comes from the U.S. layout here, without
// an X server.
TEST(ShortcutKeyNamesTest, EachKeyHasItsTextAndTriggerFromOneName)
{
    struct Case {
        std::uint32_t keyCode;
        const char *text;
        const char *trigger; // nullptr: none
        const char *accelerator;
    };
    const Case cases[] = {
        {36, "Ctrl+Return", "CTRL+Return", "<Control>Return"},
        {104, "Ctrl+Enter", "CTRL+KP_Enter", "<Control>KP_Enter"},
        {23, "Ctrl+Tab", "CTRL+Tab", "<Control>Tab"},
        {65, "Ctrl+Space", "CTRL+space", "<Control>space"},
        {22, "Ctrl+Backspace", "CTRL+BackSpace", "<Control>BackSpace"},
        {9, "Ctrl+Esc", "CTRL+Escape", "<Control>Escape"},
        {119, "Ctrl+Del", "CTRL+Delete", "<Control>Delete"},
        {112, "Ctrl+PgUp", "CTRL+Page_Up", "<Control>Page_Up"},
        {117, "Ctrl+PgDown", "CTRL+Page_Down", "<Control>Page_Down"},
        {113, "Ctrl+Left", "CTRL+Left", "<Control>Left"},
        {67, "Ctrl+F1", "CTRL+F1", "<Control>F1"},
        {96, "Ctrl+F12", "CTRL+F12", "<Control>F12"},
        {198, "Ctrl+F20", "CTRL+F20", "<Control>F20"},
        {135, "Ctrl+Menu", "CTRL+Menu", "<Control>Menu"},
        {123, "Ctrl+Volume Up", nullptr, nullptr},
        {35, "Ctrl+]", "CTRL+bracketright", "<Control>bracketright"},
        {54, "Ctrl+C", "CTRL+c", "<Control>c"},
        {0, "", nullptr, nullptr}, // no key has this code
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyCode);
        const Shortcut shortcut{c.keyCode, Qt::ControlModifier};
        EXPECT_EQ(shortcutDisplayText(shortcut), c.text);
        EXPECT_EQ(portalTrigger(shortcut), c.trigger ? std::optional(QString::fromLatin1(c.trigger)) : std::nullopt);
        EXPECT_EQ(gtkAccelerator(shortcut), c.accelerator ? std::optional(QString::fromLatin1(c.accelerator)) : std::nullopt);
    }
}

// Ctrl, Shift, Alt, Super in this order in the portal's form and GNOME's, whatever the order of Qt's.
TEST(ShortcutKeyNamesTest, TriggersNameTheModifiersInOneOrder)
{
    const Shortcut all{35, Qt::MetaModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier};
    EXPECT_EQ(portalTrigger(all), "CTRL+SHIFT+ALT+LOGO+bracketright");
    EXPECT_EQ(gtkAccelerator(all), "<Control><Shift><Alt><Super>bracketright");
    EXPECT_EQ(portalTrigger(Shortcut{38, Qt::MetaModifier}), "LOGO+a");
}

} // namespace
} // namespace ww::test
