// The global shortcut on a real X server: grabbed on the root window, one event per press however
// long it is held, refused when another program holds the combination, grabbed again after a
// keymap change.
#include "X11TestSupport.h"

#include "platform/linux/shortcut/X11GlobalShortcuts.h"
#include "platform/linux/x11/X11Connection.h"

#include <QSignalSpy>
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
    QSignalSpy presses{&shortcuts, &GlobalShortcuts::keyDown};

    void press(const QString &keys)
    {
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        handleServerEventsSoFar();
    }
};

TEST_F(GlobalShortcutTest, DefaultShortcutFiresOncePerPressAndOnlyForItsModifiers)
{
    shortcuts.enable({correctSelection()});
    ASSERT_TRUE(shortcuts.isRegistered(correctSelection()));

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
        presses.clear();
        press(QString::fromLatin1(c.keys));
        EXPECT_EQ(presses.count(), c.events) << c.keys;
    }
    presses.clear();
    press(QStringLiteral("ctrl+shift+bracketright"));
    ASSERT_EQ(presses.count(), 1);
    EXPECT_EQ(presses.first().first().toString(), "correctSelection");
}

TEST_F(GlobalShortcutTest, FiresWithCapsLockAndNumLockOn)
{
    shortcuts.enable({correctSelection()});
    for (const char *lock : {"Caps_Lock", "Num_Lock"}) {
        presses.clear();
        press(QString::fromLatin1(lock));
        press(QStringLiteral("ctrl+shift+bracketright"));
        press(QString::fromLatin1(lock));
        EXPECT_EQ(presses.count(), 1) << lock;
    }
}

TEST_F(GlobalShortcutTest, HeldShortcutFiresOnce)
{
    shortcuts.enable({correctSelection()});
    // Fast auto-repeat, so that holding for a moment repeats the key many times.
    KeyPressCounter raw(rightBracketKey);

    runTool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("ctrl+shift+bracketright")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return raw.presses() >= 4; }, 5000)) << "the server did not repeat the key";
    runTool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("bracketright+shift+ctrl")});
    handleServerEventsSoFar();
    EXPECT_EQ(presses.count(), 1);

    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses.count(), 2) << "a new press after the release fires again";
}

TEST_F(GlobalShortcutTest, CombinationHeldByAnotherProgramIsNotRegistered)
{
    OtherClient other;
    ASSERT_TRUE(other.grabKey(rightBracketKey, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));

    shortcuts.enable({correctSelection()});
    EXPECT_FALSE(shortcuts.isRegistered(correctSelection()));
    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses.count(), 0);

    // A free combination registers; the other program's grab stays its own.
    shortcuts.setShortcut(correctSelection(), Shortcut{30, carbon::command | carbon::option});
    EXPECT_TRUE(shortcuts.isRegistered(correctSelection()));
    press(QStringLiteral("ctrl+alt+bracketright"));
    EXPECT_EQ(presses.count(), 1);
}

TEST_F(GlobalShortcutTest, RemovedOrPausedShortcutIsNotGrabbed)
{
    shortcuts.enable({correctSelection()});
    shortcuts.setPaused(true);
    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses.count(), 0);
    shortcuts.setPaused(false);
    EXPECT_TRUE(shortcuts.isRegistered(correctSelection()));

    shortcuts.setShortcut(correctSelection(), std::nullopt);
    EXPECT_FALSE(shortcuts.shortcut(correctSelection()).has_value());
    EXPECT_FALSE(shortcuts.isRegistered(correctSelection()));
    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses.count(), 0);
    // Another program may now take the combination.
    OtherClient other;
    EXPECT_TRUE(other.grabKey(rightBracketKey, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
}

TEST_F(GlobalShortcutTest, KeymapChangeKeepsTheShortcut)
{
    shortcuts.enable({correctSelection()});
    runTool(QStringLiteral("setxkbmap"), {QStringLiteral("ru,us")});
    handleServerEventsSoFar();
    EXPECT_TRUE(shortcuts.isRegistered(correctSelection()));
    press(QStringLiteral("ctrl+shift+bracketright"));
    EXPECT_EQ(presses.count(), 1);
    EXPECT_EQ(shortcuts.displayText(*shortcuts.shortcut(correctSelection())), "Ctrl+Shift+]");
}

TEST_F(GlobalShortcutTest, NumLockMovedToAnotherModifierIsGrabbedAgain)
{
    shortcuts.enable({correctSelection()});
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
    EXPECT_EQ(presses.count(), 1);
}

} // namespace
} // namespace ww::test
