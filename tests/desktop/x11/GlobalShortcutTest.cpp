// The global shortcut on a real X server: grabbed on the root window, one event per press however
// long it is held, refused when another program holds the combination, still registered while
// paused, grabbed again after a keymap change.
#include "X11TestSupport.h"

#include "app/hotkey/registration/HotkeyRegistrationMonitor.h"
#include "platform/linux/shortcut/X11GlobalShortcuts.h"
#include "platform/linux/x11/X11Connection.h"
#include "tests/support/fakes/RecordingHotkeyLogger.h"

#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace ww::test {
namespace {

constexpr unsigned rightBracketKey = 35; // the key right of P

class GlobalShortcutTest : public ::testing::Test {
protected:
    TemporarySettings settings;
    X11GlobalShortcuts shortcuts{*settings.settings};
    int presses = 0;
    const std::unique_ptr<GlobalShortcuts::Subscription> listening =
        shortcuts.onKeyDown(correctSelectionShortcut(), [this] { ++presses; });

    void press(const QString &keys)
    {
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        handleServerEventsSoFar();
    }
};

TEST_F(GlobalShortcutTest, DefaultShortcutFiresOncePerPressAndOnlyForItsModifiers)
{
    ASSERT_TRUE(shortcuts.isRegistered(correctSelectionShortcut()));

    struct Case {
        const char *keys;
        int events;
    };
    // Matched by key code and modifiers: with Shift the key reads "braceright", still the shortcut.
    const Case cases[] = {
        {"ctrl+shift+bracketright", 1}, {"ctrl+bracketright", 0},     {"shift+bracketright", 0},
        {"bracketright", 0},            {"ctrl+shift+alt+bracketright", 0}, {"ctrl+shift+braceright", 1},
    };
    for (const Case &c : cases) {
        presses = 0;
        press(QString::fromLatin1(c.keys));
        EXPECT_EQ(presses, c.events) << c.keys;
    }
    presses = 0;
    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses, 1);
}

TEST_F(GlobalShortcutTest, PressReachesEveryLiveListenerOnly)
{
    int second = 0;
    auto secondListener = shortcuts.onKeyDown(correctSelectionShortcut(), [&second] { ++second; });
    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(second, 1);

    secondListener.reset();
    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(second, 1) << "a dropped subscription hears nothing";
}

TEST_F(GlobalShortcutTest, FiresWithCapsLockAndNumLockOn)
{
    for (const char *lock : {"Caps_Lock", "Num_Lock"}) {
        presses = 0;
        press(QString::fromLatin1(lock));
        press(QStringLiteral("ctrl+shift+bracketright"));
        press(QString::fromLatin1(lock));
        EXPECT_EQ(presses, 1) << lock;
    }
}

TEST_F(GlobalShortcutTest, HeldShortcutFiresOnce)
{
    // Fast auto-repeat, so that holding for a moment repeats the key many times.
    KeyPressCounter raw(rightBracketKey);

    runTool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("ctrl+shift+bracketright")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return raw.presses() >= 4; }, 5000)) << "the server did not repeat the key";
    runTool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("bracketright+shift+ctrl")});
    handleServerEventsSoFar();
    EXPECT_EQ(presses, 1);

    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses, 2) << "a new press after the release fires again";
}

TEST_F(GlobalShortcutTest, CombinationHeldByAnotherProgramIsNotRegistered)
{
    EXPECT_TRUE(shortcuts.isRegistered(correctSelectionShortcut())) << "listening registers";
    shortcuts.unregisterShortcut(correctSelectionShortcut());
    OtherClient other;
    ASSERT_TRUE(other.grabKey(rightBracketKey, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));

    EXPECT_FALSE(shortcuts.registerShortcut(correctSelectionShortcut()));
    EXPECT_FALSE(shortcuts.isRegistered(correctSelectionShortcut()));
    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses, 0);

    // A free combination registers; the other program's grab stays its own.
    shortcuts.setShortcut(correctSelectionShortcut(), Shortcut{35, Qt::ControlModifier | Qt::AltModifier});
    EXPECT_TRUE(shortcuts.isRegistered(correctSelectionShortcut()));
    press(QStringLiteral("ctrl+alt+bracketright"));
    EXPECT_EQ(presses, 1);
}

TEST_F(GlobalShortcutTest, RemovedOrPausedShortcutIsNotGrabbed)
{
    shortcuts.setPaused(true);
    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses, 0);
    shortcuts.setPaused(false);
    EXPECT_TRUE(shortcuts.isRegistered(correctSelectionShortcut()));

    shortcuts.setShortcut(correctSelectionShortcut(), std::nullopt);
    EXPECT_FALSE(shortcuts.shortcut(correctSelectionShortcut()).has_value());
    EXPECT_FALSE(shortcuts.isRegistered(correctSelectionShortcut()));
    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses, 0);
    // Another program may now take the combination.
    OtherClient other;
    EXPECT_TRUE(other.grabKey(rightBracketKey, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
}

// While the settings record a new shortcut the grab is released, yet the registration check finds
// nothing lost; the one failure report of the launch is kept for a real loss, here after the pause.
TEST_F(GlobalShortcutTest, APausedShortcutIsNoFailureAndALossAfterThePauseIsReported)
{
    GlobalShortcutRegistrar registrar(shortcuts, correctSelectionShortcut());
    RecordingHotkeyLogger logger;
    SystemEvents events;
    int reports = 0;
    HotkeyRegistrationMonitor monitor(registrar, logger, events, std::chrono::milliseconds(0), [&] { ++reports; });

    shortcuts.setPaused(true);
    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses, 0) << "the keys go through to the recorder";
    EXPECT_EQ(monitor.verify(HotkeyCheckTrigger::menuClosed), HotkeyRegistrationStatus::registered);
    EXPECT_EQ(reports, 0);

    // Another program takes the combination while it is let go.
    OtherClient other;
    ASSERT_TRUE(other.grabKey(rightBracketKey, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
    shortcuts.setPaused(false);
    EXPECT_EQ(monitor.verify(HotkeyCheckTrigger::menuClosed), HotkeyRegistrationStatus::failed);
    EXPECT_EQ(reports, 1);
}

TEST_F(GlobalShortcutTest, KeymapChangeKeepsTheShortcut)
{
    runTool(QStringLiteral("setxkbmap"), {QStringLiteral("ru,us")});
    handleServerEventsSoFar();
    EXPECT_TRUE(shortcuts.isRegistered(correctSelectionShortcut()));
    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(shortcuts.displayText(*shortcuts.shortcut(correctSelectionShortcut())), "Ctrl+Shift+]");
}

TEST_F(GlobalShortcutTest, NumLockMovedToAnotherModifierIsGrabbedAgain)
{
    Display *display = x11::display();
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap *map = XGetModifierMapping(display);
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            KeyCode &code = map->modifiermap[modifier * map->max_keypermod + i];
            if (code == numLock)
                code = 0;
        }
    }
    map = XInsertModifiermapEntry(map, numLock, Mod3MapIndex);
    ASSERT_EQ(XSetModifierMapping(display, map), MappingSuccess);
    XFreeModifiermap(map);
    XSync(display, False);
    handleServerEventsSoFar();

    press(QStringLiteral("Num_Lock"));
    press(QStringLiteral("ctrl+shift+bracketright"));
    press(QStringLiteral("Num_Lock"));
    EXPECT_EQ(presses, 1);
}

} // namespace
} // namespace ww::test
