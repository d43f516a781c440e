/*
 * Checks how a shortcut is kept in the settings: X key code and Qt modifiers on one side, JSON
 * text with its own key codes and modifier bits on the other. The tests write through the storage
 * functions or put raw text into a temporary settings file, then read it back, and they tell apart
 * a missing entry, a removed one and an unreadable one. The last test covers the text shown to the
 * user for the same shortcut values.
 */
#include "app/services/settings/JsonSettingsFormat.h"
#include "platform/linux/shortcut/ShortcutDisplayText.h"
#include "platform/linux/shortcut/ShortcutStorage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace ww::test {
namespace {

// Starts without any stored entry, and each instance has its own directory, so rows cannot
// influence each other. The settings are declared after the folder and thus closed before it is
// removed.
struct SettingsFile {
    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("settings.json")), jsonSettingsFormat()};
};

constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers super = Qt::MetaModifier;

// An unreadable file gives an empty array, the same as an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ShortcutStorageTest, StoredAsCarbonJsonTextUnderThePrefixedName)
{
    SettingsFile file;
    writeShortcut(file.settings, correctSelectionShortcut(), Shortcut{54, ctrl | alt});
    const QVariant stored = file.settings.value(QStringLiteral("globalShortcut.correctSelection"));
    // The entry must be a string that holds JSON, not a nested JSON object, even though the
    // settings file is JSON itself.
    ASSERT_EQ(stored.typeId(), QMetaType::QString);
    // 2304 is 2048 for Alt plus 256 for Ctrl, and the stored 8 is the key with X key code 54.
    EXPECT_EQ(stored.toString(), R"({"carbonKeyCode":8,"carbonModifiers":2304})");
    EXPECT_EQ(readShortcut(file.settings, correctSelectionShortcut()), (Shortcut{54, ctrl | alt}));

    QSettings reread(file.settings.fileName(), jsonSettingsFormat());
    EXPECT_EQ(readShortcut(reread, correctSelectionShortcut()), (Shortcut{54, ctrl | alt})) << "written through to the file";
}

// Settings files written before keep their meaning, and the same shortcut is written back to the
// same bytes: the stored key is the ANSI key at the same place, the X key code its evdev code + 8.
TEST(ShortcutStorageTest, StoredShortcutsLoadAsTheSameKeysAndAreWrittenBackByteForByte)
{
    // The modifiers add up from Ctrl 256, Shift 512, Alt 2048 and Super 4096: the default's 768 is
    // 256 + 512, and 6912 is all four together.
    struct Case {
        const char *stored;
        Shortcut shortcut;
    };
    const Case cases[] = {
        {R"({"carbonKeyCode":30,"carbonModifiers":768})", {35, ctrl | shift}}, // the default, ]
        {R"({"carbonKeyCode":8,"carbonModifiers":2304})", {54, ctrl | alt}},   // C
        {R"({"carbonKeyCode":9,"carbonModifiers":256})", {55, ctrl}},          // V
        {R"({"carbonKeyCode":0,"carbonModifiers":4096})", {38, super}},        // A
        {R"({"carbonKeyCode":49,"carbonModifiers":2560})", {65, alt | shift}}, // Space
        {R"({"carbonKeyCode":36,"carbonModifiers":6912})", {36, ctrl | shift | alt | super}}, // Return
        {R"({"carbonKeyCode":76,"carbonModifiers":256})", {104, ctrl}},        // keypad Enter
        {R"({"carbonKeyCode":122,"carbonModifiers":4352})", {67, ctrl | super}}, // F1
        {R"({"carbonKeyCode":96,"carbonModifiers":256})", {71, ctrl}},         // F5
        {R"({"carbonKeyCode":126,"carbonModifiers":2048})", {111, alt}},       // Up
        {R"({"carbonKeyCode":50,"carbonModifiers":256})", {49, ctrl}},         // the key left of 1
        {R"({"carbonKeyCode":10,"carbonModifiers":256})", {94, ctrl}},         // the ISO key beside left Shift
        {R"({"carbonKeyCode":82,"carbonModifiers":512})", {90, shift}},        // keypad 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsFile before;
        // Puts the text in directly, not through writeShortcut, so that reading is tested against
        // a fixed form and not against whatever the writer produces.
        before.settings.setValue(shortcutSettingsKey(correctSelectionShortcut().name), QString::fromLatin1(c.stored));
        // Brings the value to disk, since contents() reads the file and not the settings object.
        before.settings.sync();
        EXPECT_EQ(readShortcut(before.settings, correctSelectionShortcut()), c.shortcut);

        SettingsFile after;
        writeShortcut(after.settings, correctSelectionShortcut(), c.shortcut);
        // There is no sync() on this side and the settings are still open, so the match also
        // requires writeShortcut to have written the file itself.
        EXPECT_EQ(contents(after.settings.fileName()), contents(before.settings.fileName()));
    }
}

// Every stored key names one physical key, and no two name the same.
TEST(ShortcutStorageTest, EveryStoredKeyCodeComesBackAsItself)
{
    std::set<std::uint32_t> keys;
    // Tries every code from 0 to 127 with Ctrl; codes that belong to no key, such as 52, decode to
    // nothing and are skipped.
    for (unsigned stored = 0; stored < 128; ++stored) {
        const QString text = QStringLiteral(R"({"carbonKeyCode":%1,"carbonModifiers":256})").arg(stored);
        const std::optional<Shortcut> shortcut = decodeShortcut(text);
        if (!shortcut)
            continue;
        // insert() reports false for a key code already in the set, which would mean two stored
        // codes for one key.
        EXPECT_TRUE(keys.insert(shortcut->keyCode).second) << stored;
        EXPECT_EQ(encodeShortcut(*shortcut), text);
    }
    // 117 of the 128 codes have a key and 11 have none. The fixed number notices an entry lost
    // from the mapping, which the loop would silently skip.
    EXPECT_EQ(keys.size(), 117u);
}

TEST(ShortcutStorageTest, AKeyWithoutAStoredFormIsNotStored)
{
    SettingsFile file;
    writeShortcut(file.settings, correctSelectionShortcut(), Shortcut{54, ctrl});
    const Shortcut mediaKey{172, ctrl}; // play/pause: no key of the stored form's keyboard
    EXPECT_FALSE(hasStoredForm(mediaKey));
    EXPECT_TRUE(hasStoredForm(Shortcut{54, ctrl}));
    EXPECT_EQ(encodeShortcut(mediaKey), std::nullopt);
    // A shortcut that cannot be encoded is ignored, unlike std::nullopt, which removes the stored
    // one.
    writeShortcut(file.settings, correctSelectionShortcut(), mediaKey);
    EXPECT_EQ(readShortcut(file.settings, correctSelectionShortcut()), (Shortcut{54, ctrl})) << "the stored one stays";
}

TEST(ShortcutStorageTest, DefaultUntilChosenNothingOnceRemoved)
{
    SettingsFile file;
    EXPECT_EQ(readShortcut(file.settings, correctSelectionShortcut()), (Shortcut{35, ctrl | shift}));
    // Removal must leave a trace in the settings: with the entry merely absent, the next read
    // would return the default again.
    writeShortcut(file.settings, correctSelectionShortcut(), std::nullopt);
    EXPECT_EQ(readShortcut(file.settings, correctSelectionShortcut()), std::nullopt);
}

// A damaged entry does not fall back to the default. Numbers must be whole, not negative and not
// quoted, both fields must be present, and a value that is not text is refused as well.
TEST(ShortcutStorageTest, UnreadableEntryMeansNoShortcut)
{
    const QVariant unreadable[] = {
        QStringLiteral("not json"),
        QStringLiteral(R"({"carbonKeyCode":30})"),
        QStringLiteral(R"({"carbonKeyCode":-1,"carbonModifiers":768})"),
        QStringLiteral(R"({"carbonKeyCode":1.5,"carbonModifiers":768})"),
        QStringLiteral(R"({"carbonKeyCode":"30","carbonModifiers":768})"),
        QStringLiteral(R"({"carbonKeyCode":52,"carbonModifiers":768})"), // no key has this code
        QStringLiteral("[30,768]"),
        QVariant(42),
        QVariant(true),
    };
    for (const QVariant &value : unreadable) {
        SettingsFile file;
        file.settings.setValue(shortcutSettingsKey(correctSelectionShortcut().name), value);
        EXPECT_EQ(readShortcut(file.settings, correctSelectionShortcut()), std::nullopt) << value.toString().toStdString();
    }
}

// Without an X server the key's symbol comes from the U.S. layout.
TEST(ShortcutDisplayTextTest, NamesModifiersAndKeyAsTheDesktopWritesThem)
{
    // The order here is not that of the portal's triggers: Alt comes before Shift, as in
    // "Alt+Shift+Space". A key without a name gives an empty text, not a lone "Ctrl+".
    struct Case {
        Shortcut shortcut;
        const char *text;
    };
    const Case cases[] = {
        {{35, ctrl | shift}, "Ctrl+Shift+]"},
        {{54, ctrl | alt}, "Ctrl+Alt+C"},
        {{38, super}, "Meta+A"},
        {{71, ctrl}, "Ctrl+F5"},
        {{65, alt | shift}, "Alt+Shift+Space"},
        {{111, ctrl}, "Ctrl+Up"},
        {{0, ctrl}, ""}, // no key has this code
    };
    for (const Case &c : cases)
        EXPECT_EQ(shortcutDisplayText(c.shortcut), c.text) << c.text;
}

} // namespace
} // namespace ww::test
