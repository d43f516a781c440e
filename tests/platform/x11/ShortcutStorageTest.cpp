/*
 * Writes shortcuts to a JSON settings file in a temporary folder and reads them back, which pins
 * the stored text, the default for an entry never written, and the empty result for a removed or
 * unreadable one. A last test turns key codes and modifier flags into display text and touches no
 * settings.
 */
#include "app/flow/settings/JsonSettingsFormat.h"
#include "platform/linux/shortcut/ShortcutDisplayText.h"
#include "platform/linux/shortcut/ShortcutStorage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

// The folder is declared first because the settings take their path from it; it is also destroyed
// last, after the settings have written what they still hold.
struct SettingsFile {
    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("settings.json")), jsonSettingsFormat()};
};

// The modifiers are stored as Carbon's bits: command is 256 and option 2048, which makes the 2304
// in the expected text.
TEST(ShortcutStorageTest, StoredAsCarbonJsonTextUnderThePrefixedName)
{
    SettingsFile file;
    writeShortcut(file.settings, correctSelectionShortcut(), Shortcut{8, modifierFlag::command | modifierFlag::option});
    const QVariant stored = file.settings.value(QStringLiteral("globalShortcut.correctSelection"));
    // The value has to be a string that contains JSON, not a nested JSON object.
    ASSERT_EQ(stored.typeId(), QMetaType::QString);
    EXPECT_EQ(stored.toString(), R"({"carbonKeyCode":8,"carbonModifiers":2304})");
    EXPECT_EQ(readShortcut(file.settings, correctSelectionShortcut()), (Shortcut{8, modifierFlag::command | modifierFlag::option}));

    QSettings reread(file.settings.fileName(), jsonSettingsFormat());
    EXPECT_EQ(readShortcut(reread, correctSelectionShortcut()), (Shortcut{8, modifierFlag::command | modifierFlag::option})) << "written through to the file";
}

// A removed shortcut must stay distinguishable from one never chosen, or the default would come
// back after the user removed it.
TEST(ShortcutStorageTest, DefaultUntilChosenNothingOnceRemoved)
{
    SettingsFile file;
    EXPECT_EQ(readShortcut(file.settings, correctSelectionShortcut()), (Shortcut{30, modifierFlag::command | modifierFlag::shift}));
    writeShortcut(file.settings, correctSelectionShortcut(), std::nullopt);
    EXPECT_EQ(readShortcut(file.settings, correctSelectionShortcut()), std::nullopt);
}

// A damaged entry does not fall back to the default. The row with "30" in quotes would spell the
// default's key and modifiers if the text were taken as a number, and it still gives nothing.
TEST(ShortcutStorageTest, UnreadableEntryMeansNoShortcut)
{
    const QVariant unreadable[] = {
        QStringLiteral("not json"),
        QStringLiteral(R"({"carbonKeyCode":30})"),
        QStringLiteral(R"({"carbonKeyCode":-1,"carbonModifiers":768})"),
        QStringLiteral(R"({"carbonKeyCode":1.5,"carbonModifiers":768})"),
        QStringLiteral(R"({"carbonKeyCode":"30","carbonModifiers":768})"),
        QStringLiteral("[30,768]"),
        QVariant(42),
        QVariant(true),
    };
    for (const QVariant &value : unreadable) {
        SettingsFile file;
        // Set directly under the key, since writeShortcut takes a Shortcut and could not produce
        // these values.
        file.settings.setValue(shortcutSettingsKey(correctSelectionShortcut().name), value);
        EXPECT_EQ(readShortcut(file.settings, correctSelectionShortcut()), std::nullopt) << value.toString().toStdString();
    }
}

// Without an X server the key's symbol comes from the U.S. layout.
TEST(ShortcutDisplayTextTest, NamesModifiersAndKeyAsTheDesktopWritesThem)
{
    struct Case {
        Shortcut shortcut;
        const char *text;
    };
    // Command is written as Ctrl, option as Alt and control as Meta, so key 8 with command and
    // option reads Ctrl+Alt+C. An unknown key empties the whole text instead of leaving the
    // modifiers alone.
    const Case cases[] = {
        {{30, modifierFlag::command | modifierFlag::shift}, "Ctrl+Shift+]"},
        {{8, modifierFlag::command | modifierFlag::option}, "Ctrl+Alt+C"},
        {{0, modifierFlag::control}, "Meta+A"},
        {{96, modifierFlag::command}, "Ctrl+F5"},
        {{49, modifierFlag::option | modifierFlag::shift}, "Alt+Shift+Space"},
        {{126, modifierFlag::command}, "Ctrl+Up"},
        {{52, modifierFlag::command}, ""}, // no key has this code
    };
    for (const Case &c : cases)
        EXPECT_EQ(shortcutDisplayText(c.shortcut), c.text) << c.text;
}

} // namespace
} // namespace ww::test
