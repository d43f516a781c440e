#include "app/flow/JsonSettingsFormat.h"
#include "platform/linux/shortcut/ShortcutDisplayText.h"
#include "platform/linux/shortcut/ShortcutStorage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ww::test {
namespace {

struct SettingsFile {
    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("settings.json")), jsonSettingsFormat()};
};

TEST(ShortcutStorageTest, StoredAsCarbonJsonTextUnderThePrefixedName)
{
    SettingsFile file;
    writeShortcut(file.settings, correctSelection(), Shortcut{8, carbon::command | carbon::option});
    const QVariant stored = file.settings.value(QStringLiteral("globalShortcut.correctSelection"));
    ASSERT_EQ(stored.typeId(), QMetaType::QString);
    EXPECT_EQ(stored.toString(), R"({"carbonKeyCode":8,"carbonModifiers":2304})");
    EXPECT_EQ(readShortcut(file.settings, correctSelection()), (Shortcut{8, 2304}));

    QSettings reread(file.settings.fileName(), jsonSettingsFormat());
    EXPECT_EQ(readShortcut(reread, correctSelection()), (Shortcut{8, 2304})) << "written through to the file";
}

TEST(ShortcutStorageTest, DefaultUntilChosenNothingOnceRemoved)
{
    SettingsFile file;
    EXPECT_EQ(readShortcut(file.settings, correctSelection()), (Shortcut{30, 768}));
    writeShortcut(file.settings, correctSelection(), std::nullopt);
    EXPECT_EQ(readShortcut(file.settings, correctSelection()), std::nullopt);
}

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
        file.settings.setValue(shortcutSettingsKey(correctSelection().name), value);
        EXPECT_EQ(readShortcut(file.settings, correctSelection()), std::nullopt) << value.toString().toStdString();
    }
}

// Without an X server the key's symbol comes from the U.S. layout.
TEST(ShortcutDisplayTextTest, NamesModifiersAndKeyAsTheDesktopWritesThem)
{
    struct Case {
        Shortcut shortcut;
        const char *text;
    };
    const Case cases[] = {
        {{30, carbon::command | carbon::shift}, "Ctrl+Shift+]"},
        {{8, carbon::command | carbon::option}, "Ctrl+Alt+C"},
        {{0, carbon::control}, "Meta+A"},
        {{96, carbon::command}, "Ctrl+F5"},
        {{49, carbon::option | carbon::shift}, "Alt+Shift+Space"},
        {{126, carbon::command}, "Ctrl+Up"},
        {{52, carbon::command}, ""}, // no key has this code
    };
    for (const Case &c : cases)
        EXPECT_EQ(shortcutDisplayText(c.shortcut), c.text) << c.text;
}

} // namespace
} // namespace ww::test
