/*
 * Drives HotkeyService through a fake set of global shortcuts: start() ties a handler to one named
 * shortcut, and the tests press names on the fake and count how often the handler runs. The last
 * test leaves the service aside and checks the default shortcut itself, turning its key code into
 * a character through a US layout.
 */
#include "app/hotkey/registration/HotkeyService.h"

#include "platform/linux/x11/XkbKeyboardLayout.h"
#include "tests/support/fakes/FakeGlobalShortcuts.h"

#include <gtest/gtest.h>

using namespace ww;
using ww::test::FakeGlobalShortcuts;

namespace {

const QString name = QStringLiteral("correctSelection");

TEST(HotkeyService, EachPressCallsTheHandlerOnceAndKeyUpsNothing)
{
    FakeGlobalShortcuts shortcuts;
    HotkeyService service(shortcuts);
    int presses = 0;
    service.start(correctSelectionShortcut(), [&] { ++presses; });

    shortcuts.press(name);
    shortcuts.release(name);
    EXPECT_EQ(presses, 1);
    shortcuts.press(name);
    // Pressed under another name, so the count must stop at 2 and not reach 3.
    shortcuts.press(QStringLiteral("otherShortcut"));
    EXPECT_EQ(presses, 2);
}

TEST(HotkeyService, StartingAgainReplacesTheFirstListener)
{
    FakeGlobalShortcuts shortcuts;
    HotkeyService service(shortcuts);
    int first = 0;
    int second = 0;
    service.start(correctSelectionShortcut(), [&] { ++first; });
    service.start(correctSelectionShortcut(), [&] { ++second; });

    shortcuts.press(name);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Catches a first listener that is left registered but silent, which the two press counters
    // would not show.
    EXPECT_EQ(shortcuts.liveListeners(), 1u);
}

TEST(HotkeyService, NothingIsHeardBeforeStart)
{
    FakeGlobalShortcuts shortcuts;
    HotkeyService service(shortcuts);
    shortcuts.press(name);
    EXPECT_EQ(shortcuts.liveListeners(), 0u);
}

TEST(HotkeyService, TheShortcutIsCtrlShiftRightBracketByDefault)
{
    const ShortcutName &shortcut = correctSelectionShortcut();
    EXPECT_EQ(shortcut.name, name);
    ASSERT_TRUE(shortcut.defaultShortcut);
    // The key is the one that types "]" on a US layout.
    EXPECT_EQ(shortcut.defaultShortcut->modifiers, Qt::ControlModifier | Qt::ShiftModifier);
    const std::unique_ptr<XkbKeyboardLayout> us = XkbKeyboardLayout::unitedStates();
    ASSERT_TRUE(us);
    EXPECT_EQ(us->character(shortcut.defaultShortcut->keyCode), U']');
}

} // namespace
