/*
 * Checks a settings store against real files in temporary folders: what it reads, what it writes,
 * and what it does when the file is damaged or cannot be written. A test typically puts bytes at a
 * path, constructs a store on that path, assigns through its setters, and then compares getters,
 * change signals and the bytes on disk. Ending the store is part of many checks, because that is
 * its last chance to write, so stores sit in inner blocks or are reset before the file is judged.
 * The damage helpers pair a way of spoiling the file's place with a check that the same thing is
 * still there later. Tests that take away permissions or limit file size undo that before they
 * read the results.
 */
#include "app/services/settings/SettingsStore.h"
#include "core/storage/RegularFile.h"

#include "tests/support/fixtures/FileSizeLimit.h"
#include "tests/support/fixtures/Fifo.h"
#include "tests/support/fixtures/PermissionBits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <sys/stat.h>

using namespace ww;
using Json = nlohmann::ordered_json;

namespace {

// Writes `bytes` as a settings file of its own folder and gives its path.
QString settingsFile(const QTemporaryDir &folder, const QByteArray &bytes)
{
    const QString path = folder.filePath(QStringLiteral("s.json"));
    QFile file(path);
    // A failed open is not reported here; the path then leads to no file, and the caller's
    // comparisons with stored values have to show it.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Each test gets its own fixture object and so its own temporary folder, which means no settings
// carry over from one test to the next.
class SettingsStoreTest : public ::testing::Test {
protected:
    // A nested path: the store creates the folder on its first write.
    QString path() const { return dir.filePath(QStringLiteral("config/Wordwarden/settings.json")); }

    // An ASSERT in a helper leaves only the helper, so the test goes on after a failed open. The
    // file is closed when the function returns, so a store opened next sees the whole content.
    void writeFile(const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // A missing file and an empty one both come back as no bytes; a test that must tell them apart
    // asks QFileInfo::exists.
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // With exceptions turned off, bytes that are no JSON give a discarded value, which compares
    // unequal to what a test expects instead of throwing out of it.
    Json fileJson() const
    {
        const QByteArray bytes = fileBytes();
        return Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    }

    // Each call builds another store on the same path. A caller that drops the result ends that
    // store at once, which is enough to run its start and its end.
    std::unique_ptr<SettingsStore> open() const { return std::make_unique<SettingsStore>(path()); }

    QTemporaryDir dir;
};

TEST_F(SettingsStoreTest, MissingFileGivesTheDefaultsAndWritesNothing)
{
    {
        // The store lives in this inner block, so the check below that no file exists also covers
        // whatever the store does as it ends.
        const auto store = open();
        EXPECT_EQ(store->model(), QStringLiteral("gpt-5.4-mini"));
        EXPECT_EQ(store->style(), WritingStyle::grammar);
        EXPECT_TRUE(store->autoPaste());
        EXPECT_TRUE(store->keepCorrectionOnClipboard());
        EXPECT_TRUE(store->soundEnabled());
        EXPECT_DOUBLE_EQ(store->soundVolume(), 0.4);
        EXPECT_EQ(store->indicatorStyle(), IndicatorStyle::pill);
        EXPECT_EQ(store->appLanguage(), QStringLiteral("system"));
        EXPECT_EQ(store->customRules(), QString());
        EXPECT_FALSE(store->launchAtLogin());
        EXPECT_FALSE(store->setupDismissed());
        EXPECT_FALSE(store->setupCompleted());
        EXPECT_FALSE(store->onDeviceEnabled());
        EXPECT_FALSE(store->unreadableFile()) << "a first start, no damage";
    }
    EXPECT_FALSE(QFileInfo::exists(path()));
}

// An unknown text falls back to the default of that property alone; nothing is trimmed or matched
// without regard to case. For example "Formal" and " formal" both give grammar, while "formal"
// gives formal.
TEST_F(SettingsStoreTest, RawValueTextsMustMatchExactly)
{
    struct Case {
        const char *stored; // JSON of "style" and "indicatorStyle"
        WritingStyle style;
        IndicatorStyle indicator;
    };
    const Case cases[] = {
        {R"({"style": "formal", "indicatorStyle": "card"})", WritingStyle::formal, IndicatorStyle::card},
        {R"({"style": "concise", "indicatorStyle": "pill"})", WritingStyle::concise, IndicatorStyle::pill},
        {R"({"style": "Formal", "indicatorStyle": "CARD"})", WritingStyle::grammar, IndicatorStyle::pill},
        {R"({"style": " formal", "indicatorStyle": "card "})", WritingStyle::grammar, IndicatorStyle::pill},
        {R"({"style": "poetic", "indicatorStyle": "bubble"})", WritingStyle::grammar, IndicatorStyle::pill},
        {R"({"style": 1, "indicatorStyle": true})", WritingStyle::grammar, IndicatorStyle::pill},
    };
    for (const Case &c : cases) {
        const QTemporaryDir caseDir;
        const SettingsStore store(settingsFile(caseDir, c.stored));
        EXPECT_EQ(store.style(), c.style) << c.stored;
        EXPECT_EQ(store.indicatorStyle(), c.indicator) << c.stored;
    }
}

// A strict property takes its default for anything but a JSON boolean; a lenient one also
// understands texts and numbers. The stored text "false" shows the difference: autoPaste stays at
// its default true, while setupCompleted reads false.
TEST_F(SettingsStoreTest, StrictBooleansNeedAStoredBooleanWhileLenientOnesReadTexts)
{
    struct Case {
        const char *stored; // JSON value of "autoPaste" (strict, default true) and "setupCompleted" (lenient)
        bool strict;
        bool lenient;
    };
    // Only the bare false turns the strict value off, since its default is true. On the lenient
    // side "YES", "1" and the number 1 count as true, while "no", an empty text, 0, null, an array
    // and an object count as false.
    const Case cases[] = {
        {"true", true, true},     {"false", false, false},  {"\"false\"", true, false}, {"\"true\"", true, true},
        {"\"YES\"", true, true},  {"\"no\"", true, false},  {"\"\"", true, false},      {"\"1\"", true, true},
        {"0", true, false},       {"1", true, true},        {"0.0", true, false},       {"null", true, false},
        {"[true]", true, false},  {"{}", true, false},
    };
    for (const Case &c : cases) {
        const QTemporaryDir caseDir;
        // The same JSON text goes under both keys, so one file compares the two ways of reading
        // it.
        const SettingsStore store(
            settingsFile(caseDir, QByteArray("{\"autoPaste\": ") + c.stored + ", \"setupCompleted\": " + c.stored + "}"));
        EXPECT_EQ(store.autoPaste(), c.strict) << c.stored;
        EXPECT_EQ(store.setupCompleted(), c.lenient) << c.stored;
    }
}

TEST_F(SettingsStoreTest, StoredVolumeMustBeANumberAndIsNotClamped)
{
    // The neighbouring keys have the wrong kind on purpose: a number as model and an array as
    // customRules fall back one by one, without spoiling the volume or the language beside them.
    writeFile(R"({"soundVolume": 1.7, "model": 5, "customRules": ["x"], "appLanguage": "de"})");
    const auto store = open();
    EXPECT_DOUBLE_EQ(store->soundVolume(), 1.7);
    EXPECT_EQ(store->model(), QStringLiteral("gpt-5.4-mini"));
    EXPECT_EQ(store->customRules(), QString());
    EXPECT_EQ(store->appLanguage(), QStringLiteral("de"));

    // An integer is a number too, so 1 reads as 1.0. The text "0.8" is not converted and gives the
    // default 0.4, as does false.
    for (const auto &[stored, volume] : {std::pair{R"({"soundVolume": 1})", 1.0}, std::pair{R"({"soundVolume": "0.8"})", 0.4},
                                         std::pair{R"({"soundVolume": false})", 0.4}}) {
        const QTemporaryDir caseDir;
        EXPECT_DOUBLE_EQ(SettingsStore(settingsFile(caseDir, stored)).soundVolume(), volume) << stored;
    }
}

TEST_F(SettingsStoreTest, VolumePercentClampsToTheSliderRange)
{
    const auto store = open();
    QSignalSpy spy(store.get(), &SettingsStore::soundVolumeChanged);
    // The percentage is divided by 100 and held between 0 and 1: 150 would be 1.5 and becomes 1.0,
    // -5 becomes 0.0, and 55 becomes 0.55.
    const std::pair<double, double> cases[] = {{150, 1.0}, {-5, 0.0}, {55, 0.55}, {100, 1.0}, {0, 0.0}};
    for (const auto &[percent, volume] : cases) {
        store->setSoundVolumePercent(percent);
        EXPECT_DOUBLE_EQ(store->soundVolume(), volume) << percent;
        EXPECT_DOUBLE_EQ(fileJson()["soundVolume"].get<double>(), volume) << percent;
    }
    store->setSoundVolumePercent(55);
    EXPECT_DOUBLE_EQ(store->soundVolumePercent(), 55);
    // Five assignments in the loop and one after it make six signals; the count is taken before
    // the direct assignment below adds another.
    EXPECT_EQ(spy.count(), 6);

    // Only the percent setter clamps. The plain setter stores 1.7 as given, which agrees with the
    // reading side, where a stored 1.7 is also kept.
    store->setSoundVolume(1.7);
    EXPECT_DOUBLE_EQ(fileJson()["soundVolume"].get<double>(), 1.7);
}

// Each property is written under its own key with its own JSON kind, announced once with the new
// value, and read back by a store that parses the file afresh.
TEST_F(SettingsStoreTest, EveryPropertyIsWrittenUnderItsKeyWithItsKind)
{
    struct Case {
        const char *property;
        QVariant value;
        Json stored;
    };
    // Each value differs from the property's default, so a key that was never written would show
    // up when the copy is read back. A new property needs a row here with a value other than its
    // default.
    const Case cases[] = {
        {"model", QStringLiteral("claude-sonnet-5-5"), "claude-sonnet-5-5"},
        {"style", QVariant::fromValue(WritingStyle::collaborative), "collaborative"},
        {"autoPaste", false, false},
        {"keepCorrectionOnClipboard", false, false},
        {"soundEnabled", false, false},
        {"soundVolume", 1.0, 1.0},
        {"indicatorStyle", QVariant::fromValue(IndicatorStyle::card), "card"},
        {"appLanguage", QStringLiteral("tr"), "tr"},
        // A leading U+FEFF is a character of the text like any other.
        {"customRules", QChar(0xFEFF) + QStringLiteral("Keep \"quotes\".\nUse ß, ğ, 😀."),
         "\xEF\xBB\xBFKeep \"quotes\".\nUse ß, ğ, 😀."},
        {"launchAtLogin", true, true},
        {"setupDismissed", true, true},
        {"setupCompleted", true, true},
        {"onDeviceEnabled", true, true},
    };

    const auto store = open();
    const QMetaObject *meta = store->metaObject();
    for (const Case &c : cases) {
        // The property's name doubles as its JSON key, so one string finds the property, its
        // notify signal and the stored value. An unknown name gives an invalid property, which the
        // next check catches before it is used.
        const QMetaProperty property = meta->property(meta->indexOfProperty(c.property));
        ASSERT_TRUE(property.isValid()) << c.property;
        QSignalSpy spy(store.get(), property.notifySignal());
        ASSERT_TRUE(property.write(store.get(), c.value)) << c.property;
        ASSERT_EQ(spy.count(), 1) << c.property;
        EXPECT_EQ(spy.first().first(), c.value) << c.property;

        const Json written = fileJson()[c.property];
        // The JSON library treats 1 and 1.0 as equal, so the kind is compared separately: a volume
        // of 1.0 has to be stored as a fraction.
        EXPECT_EQ(written.type(), c.stored.type()) << c.property;
        EXPECT_EQ(written, c.stored) << c.property;
    }

    // A copy under another name is parsed from disk, not served from the in-process cache.
    const QString copy = dir.filePath(QStringLiteral("copy.json"));
    // The first store is still open at this point, so the copy also shows that assignments reach
    // the disk without waiting for the store to end.
    ASSERT_TRUE(QFile::copy(path(), copy));
    const SettingsStore reread(copy);
    for (const Case &c : cases)
        EXPECT_EQ(reread.property(c.property), c.value) << c.property;
}

TEST_F(SettingsStoreTest, EveryAssignmentWritesAndAnnouncesEvenWhenUnchanged)
{
    const auto store = open();
    QSignalSpy spy(store.get(), &SettingsStore::modelChanged);
    store->setModel(QStringLiteral("gpt-5.5"));
    // With the file gone, only a real second write can bring it back; a setter that skipped equal
    // values would leave nothing to read.
    ASSERT_TRUE(QFile::remove(path()));
    store->setModel(QStringLiteral("gpt-5.5"));

    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(fileJson(), Json({{"model", "gpt-5.5"}}));
}

// Whatever is at the settings file's place, as a test puts it there.
struct Damage {
    // Also the key by which damage() finds an entry and expectDamage() recognises the FIFO, so
    // renaming an entry means changing those places too.
    const char *name;
    // Expects the parent folder to exist and nothing to be at the path yet.
    std::function<void(const QString &path)> make;
    // The bytes kept aside, for a file.
    std::optional<QByteArray> bytes;
};

// The bytes are held twice, once in the closure that writes them and once in the field that
// expectDamage() compares with, so the entry stays usable after this call.
Damage damagedFile(const char *name, QByteArray bytes)
{
    return {name, [bytes](const QString &path) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(bytes);
            },
            bytes};
}

std::vector<Damage> damages()
{
    // Nested without end: it once overflowed the stack at every start.
    const QByteArray deep = "{\"autoPaste\": false, \"x\": " + QByteArray(40000, '[') + QByteArray(40000, ']') + "}";
    // Several entries hold autoPaste as false, the opposite of its default, so a value taken from
    // a half-read file would be noticed. Texts with a NUL byte are given an explicit length,
    // because the constructor would otherwise stop at the NUL: 18 characters of object and the NUL
    // make 19. An empty file counts as damage, unlike a missing one.
    return {
        damagedFile("cut short", "{\"autoPaste\": false, \"model\": \"gpt-5.5\""),
        damagedFile("one byte that is no UTF-8", "{\"autoPaste\": false, \"model\": \"gpt-5\xff\"}"),
        damagedFile("empty", ""),
        damagedFile("binary", QByteArray("\xff\xfe\x00garbage\x01", 11)),
        damagedFile("nested past the depth limit", deep),
        damagedFile("an array", "[{\"autoPaste\": false}]"),
        damagedFile("a bare text", "\"autoPaste\""),
        // The parser alone would read the first object and the next write would keep only that.
        damagedFile("a NUL byte between two objects",
                    QByteArray("{\"model\": \"gpt-5\"}\0{\"customRules\": \"Keep my tone.\"}", 51)),
        damagedFile("a NUL byte after the object", QByteArray("{\"model\": \"gpt-5\"}\0", 19)),
        // Larger than any the program writes: reading and decoding it took minutes.
        damagedFile("larger than the bound", "{\"autoPaste\": false, \"x\": \"" + QByteArray(ww::maxOwnFileBytes, 'a') + "\"}"),
        {"a FIFO", [](const QString &path) { ww::testing::makeFifo(path); }, std::nullopt},
        {"a folder", [](const QString &path) { ASSERT_TRUE(QDir().mkpath(path + "/inside")); }, std::nullopt},
    };
}

// Builds the whole list and returns a copy of the entry. An unknown name fails the test but still
// returns the first entry, so callers have no empty case to handle.
Damage damage(std::string_view name)
{
    for (const Damage &candidate : damages()) {
        if (candidate.name == name)
            return candidate;
    }
    ADD_FAILURE() << "no damage " << name;
    return damages().front();
}

// The thing at `path` is what the damage made: the same bytes, a FIFO, a folder.
void expectDamage(const Damage &damage, const QString &path)
{
    // Only an entry with bytes is opened. Opening a FIFO for reading would block until a writer
    // came, so the other two kinds are told apart by name and checked without reading.
    if (damage.bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(file.readAll(), *damage.bytes);
    } else if (std::string_view(damage.name) == "a FIFO") {
        EXPECT_TRUE(ww::testing::isFifo(path));
    } else {
        // The inner folder was made together with the damage, so finding it shows that the folder
        // was moved with its content and not created anew.
        EXPECT_TRUE(QFileInfo(path + "/inside").isDir());
    }
}

TEST_F(SettingsStoreTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsFromTheDefaults)
{
    for (const Damage &damage : damages()) {
        SCOPED_TRACE(damage.name);
        QTemporaryDir folder;
        const QString file = folder.filePath("settings.json");
        const QString aside = file + ".damaged";
        damage.make(file);

        // Declared outside the closure so that the store outlives the timed call and can be
        // questioned afterwards.
        std::unique_ptr<SettingsStore> store;
        // A plain open of a FIFO without a writer would wait for ever, and deep nesting or a huge
        // file can take very long, so the start itself has to end within a limit.
        EXPECT_TRUE(ww::testing::endsWithin(ww::testing::atOnce, file, [&] { store = std::make_unique<SettingsStore>(file); }));
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->autoPaste());
        EXPECT_EQ(store->model(), QStringLiteral("gpt-5.4-mini"));
        ASSERT_TRUE(store->unreadableFile());
        EXPECT_EQ(store->unreadableFile()->keptAt, aside);
        EXPECT_TRUE(store->unreadableFile()->movedAside);
        expectDamage(damage, aside);
        EXPECT_FALSE(QFileInfo::exists(file)) << "a new file comes with the first assignment";

        store->setSoundEnabled(false);
        store.reset();
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The exact bytes fix the format: two spaces of indentation, a newline at the end, and
        // only the key that was assigned. Defaults are not written out.
        EXPECT_EQ(written.readAll(), QByteArray("{\n  \"soundEnabled\": false\n}\n"));
        expectDamage(damage, aside);
        EXPECT_FALSE(SettingsStore(file).unreadableFile()) << "the next start reads the new file";
    }
}

TEST_F(SettingsStoreTest, ADamagedFileNeverReplacesAnEarlierOne)
{
    const QString aside = path() + ".damaged";
    // The number in each broken text tells the three rounds apart. Each store is dropped as soon
    // as it is made; its start moves the file aside, which frees the path for the next round.
    for (const QByteArray &broken : {QByteArray("{\"model\": 1"), QByteArray("{\"model\": 2"), QByteArray("{\"model\": 3")}) {
        writeFile(broken);
        open();
    }
    // The first damaged file keeps the plain name and later ones count up from -2, so the oldest
    // is never the one that gets overwritten.
    for (const auto &[kept, bytes] : {std::pair{aside, "{\"model\": 1"}, std::pair{aside + "-2", "{\"model\": 2"},
                                       std::pair{aside + "-3", "{\"model\": 3"}}) {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kept.toStdString();
        EXPECT_EQ(file.readAll(), QByteArray(bytes));
    }
}

TEST_F(SettingsStoreTest, AFileThatParsesIsReadWhereItIsWhateverItsValues)
{
    // Valid JSON with wrong kinds is not damage. Each key falls back to its own default, the file
    // is not moved, and opening it does not rewrite it.
    const QByteArray wrongKinds = R"({"autoPaste": "no", "soundVolume": "loud", "model": 5, "style": ["formal"]})";
    writeFile(wrongKinds);
    const auto store = open();
    EXPECT_FALSE(store->unreadableFile());
    EXPECT_TRUE(store->autoPaste());
    EXPECT_EQ(fileBytes(), wrongKinds);
}

TEST_F(SettingsStoreTest, AnUnreadableFileThatCannotBeMovedIsNeitherOpenedNorOverwritten)
{
    // One regular file and one FIFO: the first must not be overwritten, the second must not be
    // opened.
    for (const Damage &damage : {damage("cut short"), damage("a FIFO")}) {
        SCOPED_TRACE(damage.name);
        QTemporaryDir folder;
        const QString file = folder.filePath("settings.json");
        damage.make(file);
        // Renaming an entry needs write permission on the folder that holds it, so taking that
        // away is what stops the move. Reading stays possible.
        ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        bool ended = false;
        // Root passes permission bits, so the body runs through a helper that reports whether it
        // could run under them. The result inside travels out through the captured flag.
        const bool ran = ww::testing::runUnderPermissionBits([&] {
            ended = ww::testing::endsWithin(ww::testing::atOnce, file, [&] {
                SettingsStore store(file);
                ASSERT_TRUE(store.unreadableFile());
                // When the move fails, the reported place is the original path, so the user is
                // still pointed to where the file really is.
                EXPECT_EQ(store.unreadableFile()->keptAt, file);
                EXPECT_FALSE(store.unreadableFile()->movedAside);
                store.setModel(QStringLiteral("gpt-5.5"));
                EXPECT_EQ(store.model(), QStringLiteral("gpt-5.5"));
                EXPECT_EQ(store.defaults().value("model"), QStringLiteral("gpt-5.5")) << "kept for the session";
            });
        });
        // Given back before the skip and the checks, since either may leave the loop, and the
        // temporary folder cannot be emptied without write permission.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!ran)
            GTEST_SKIP() << "running as root and unable to drop the capabilities that override permission bits";
        EXPECT_TRUE(ended);
        // The store has ended by now, so this also shows that its last write did not replace the
        // damaged file with the new model.
        expectDamage(damage, file);
    }
}

TEST_F(SettingsStoreTest, AssignmentKeepsEveryOtherKeyOfTheFile)
{
    // Values that a careless round trip would change: a dotted key that must stay flat, a
    // fraction, an integer under a key the store reads as a double, the largest unsigned 64-bit
    // number, which a double cannot hold exactly, and nested data.
    const Json others = {
        {"globalShortcut.correctSelection", R"({"carbonKeyCode":30,"carbonModifiers":768})"},
        {"updates.lastCheck", 1712345678901.5},
        {"soundVolume", 1},
        {"big", 18446744073709551615u},
        {"list", {1, "a", true, nullptr}},
        {"nested", {{"inner", {{"x", -2}}}}},
    };
    writeFile(QByteArray::fromStdString(others.dump()));

    const auto store = open();
    EXPECT_DOUBLE_EQ(store->soundVolume(), 1.0);
    store->setModel(QStringLiteral("gpt-5.4"));

    Json written = fileJson();
    EXPECT_EQ(written["model"], "gpt-5.4");
    // With the assigned key taken out, the rest must match the original one for one; the size
    // check at the end catches keys that were added.
    written.erase("model");
    // The JSON text tells an integer from a fraction (1 against 1.0).
    for (const auto &[key, value] : others.items())
        EXPECT_EQ(written[key].dump(), value.dump()) << key;
    EXPECT_EQ(written.size(), others.size());
}

TEST_F(SettingsStoreTest, AWriteTheFileCannotTakeLeavesItAsItWas)
{
    // 40 characters eight times make 320. The nearly full file leaves fewer than 200 bytes below
    // the bound, so this text fits the small file but not that one.
    const QString rules = QStringLiteral("Keep every sentence short and friendly. ").repeated(8);
    // A file the program reads whose next write would pass the bound of what it reads back.
    const Json nearTheBound = {{"autoPaste", true}, {"x", std::string(maxOwnFileBytes - 200, 'a')}};
    const Json small = {{"autoPaste", true}, {"model", "gpt-5.4"}};
    struct Case {
        const char *name;
        Json file;
        QString customRules;
        std::optional<rlim_t> fileSizeLimit; // a full disk
        bool everFits; // else the file could never hold the value
    };
    // The size limit of the third case admits the old file and 8 bytes more, so adding 320
    // characters cannot succeed while it holds. The first two cases fail on the program's own
    // bound, which no free space changes.
    const Case cases[] = {
        {"a file near the bound", nearTheBound, rules, std::nullopt, false},
        {"a value past the bound", small, QString(maxOwnFileBytes, u'r'), std::nullopt, false},
        {"a full disk", small, rules, rlim_t(small.dump(2).size() + 8), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QByteArray::fromStdString(c.file.dump(2)));
        const QByteArray before = fileBytes();
        auto store = open();
        QSignalSpy announced(store.get(), &SettingsStore::customRulesChanged);
        QSignalSpy unsaved(store.get(), &SettingsStore::unsavedChangesChanged);
        {
            // The limit covers this one assignment and ends with the block, before the file is
            // read back and the later writes need room.
            std::optional<ww::testing::FileSizeLimit> limit;
            if (c.fileSizeLimit)
                limit.emplace(*c.fileSizeLimit);
            store->setCustomRules(c.customRules);
        }
        EXPECT_EQ(fileBytes(), before) << "the file stays as it was";
        EXPECT_EQ(store->customRules(), c.customRules) << "the value holds for this session";
        EXPECT_EQ(announced.count(), 1);
        EXPECT_EQ(unsaved.count(), 1);
        // A failed value is either pending or refused, and never both: pending if a later write
        // could hold it, refused if the file never can.
        EXPECT_EQ(store->hasPendingChanges(), c.everFits) << "written once the disk has room";
        EXPECT_EQ(store->hasRefusedChanges(), !c.everFits) << "never carried into the file";

        // The next write takes every pending change with it; a value the file could never hold does
        // not stop it.
        store->setAutoPaste(false);
        store->setModel(QStringLiteral("gpt-5.4-mini"));
        EXPECT_FALSE(store->hasPendingChanges());
        store.reset();
        const Json written = fileJson();
        // The null default lets a missing key fail the comparison as an ordinary mismatch.
        EXPECT_EQ(written.value("autoPaste", Json()), false);
        EXPECT_EQ(written.value("model", Json()), "gpt-5.4-mini");
        EXPECT_EQ(written.contains("customRules"), c.everFits);
        const auto next = open();
        EXPECT_FALSE(next->unreadableFile()) << "the next start reads the file";
        EXPECT_FALSE(next->autoPaste());
        EXPECT_EQ(next->model(), QStringLiteral("gpt-5.4-mini"));
        // A refused value lived only in the store that has ended, so the next one starts with
        // empty rules; a pending value came along with the later assignment.
        EXPECT_EQ(next->customRules(), c.everFits ? c.customRules : QString());
        QFile::remove(path());
    }
}

// Changes made while the settings folder cannot be written reach the file once it can: with the
// next change, by the store's own retry, or as the store ends; the next start reads them.
TEST_F(SettingsStoreTest, ChangesTheFolderRefusedAreWrittenOnceItTakesThem)
{
    enum class Written { byTheNextChange, byTheRetry, asTheStoreEnds };
    struct Blocker {
        const char *name;
        // Permission bits, which root passes unless it drops its capabilities, or a folder in the
        // settings file's path that is a regular file, which stops root too.
        bool readOnlyFolder;
    };
    // Both blockers run with all three ways, six combinations, less the one left out below when
    // the test runs as root.
    const Blocker blockers[] = {{"a read-only folder", true}, {"a folder that is a file", false}};
    const std::pair<Written, const char *> ways[] = {
        {Written::byTheNextChange, "by the next change"},
        {Written::byTheRetry, "by the retry"},
        {Written::asTheStoreEnds, "as the store ends"},
    };
    for (const Blocker &blocker : blockers) {
        for (const auto &[way, wayName] : ways) {
            SCOPED_TRACE(std::string(blocker.name) + ", " + wayName);
            // The retry runs on the event loop, which a thread without capabilities has none of.
            if (blocker.readOnlyFolder && way == Written::byTheRetry && geteuid() == 0)
                continue;
            QTemporaryDir folder;
            const QString settingsFolder = folder.filePath(QStringLiteral("Wordwarden"));
            const QString file = settingsFolder + QStringLiteral("/settings.json");
            if (blocker.readOnlyFolder) {
                ASSERT_TRUE(QDir().mkpath(settingsFolder));
                QFile seed(file);
                ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
                // A value from before the blockage. The late write has to merge into this file
                // rather than replace it, which the volume check at the end shows.
                seed.write(R"({"soundVolume": 0.7})");
                seed.close();
            } else {
                QFile blocking(settingsFolder);
                ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
            }
            // Undoes whichever blocker is in place and leaves a writable settings folder. The
            // second blocker is a regular file, so it has to go before the folder can take its
            // name.
            const auto unblock = [&] {
                if (blocker.readOnlyFolder) {
                    ASSERT_TRUE(QFile::setPermissions(settingsFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                          | QFileDevice::ExeOwner));
                } else {
                    ASSERT_TRUE(QFile::remove(settingsFolder));
                    ASSERT_TRUE(QDir().mkpath(settingsFolder));
                }
            };
            const auto changeAndUnblock = [&] {
                // The store is made before the folder loses its write permission, so it starts
                // normally and only the writes meet the obstacle.
                auto store = std::make_unique<SettingsStore>(file);
                if (blocker.readOnlyFolder)
                    ASSERT_TRUE(QFile::setPermissions(settingsFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
                QSignalSpy unsaved(store.get(), &SettingsStore::unsavedChangesChanged);
                store->setAutoPaste(false);
                store->setModel(QStringLiteral("gpt-5.4-mini"));
                store->setCustomRules(QStringLiteral("Short sentences."));
                EXPECT_TRUE(store->hasPendingChanges());
                EXPECT_FALSE(store->hasRefusedChanges());
                // The signal marks the change between having waiting changes and having none.
                // Three failed assignments give one signal, and the write that clears them gives
                // the second.
                EXPECT_EQ(unsaved.count(), 1) << "said once, as the first change waits";
                EXPECT_EQ(store->model(), QStringLiteral("gpt-5.4-mini"));
                unblock();
                switch (way) {
                case Written::byTheNextChange:
                    store->setSoundEnabled(false);
                    EXPECT_FALSE(store->hasPendingChanges());
                    EXPECT_EQ(unsaved.count(), 2);
                    break;
                case Written::byTheRetry:
                    // Waiting this way runs the event loop, which the retry needs. It returns as
                    // soon as nothing is pending; 30000 milliseconds is only the upper limit.
                    EXPECT_TRUE(QTest::qWaitFor([&] { return !store->hasPendingChanges(); }, 30000));
                    EXPECT_EQ(unsaved.count(), 2);
                    break;
                case Written::asTheStoreEnds:
                    break;
                }
                // For the last way this is the step under test: nothing has been written yet, and
                // the store has to do it as it ends. For the others it makes sure the store is
                // gone before the next one reads.
                store.reset();
            };
            if (!blocker.readOnlyFolder)
                changeAndUnblock();
            else if (!ww::testing::runUnderPermissionBits(changeAndUnblock)) {
                unblock();
                GTEST_SKIP() << "running as root and unable to drop the capabilities that override permission bits";
            }
            const SettingsStore next(file);
            EXPECT_FALSE(next.unreadableFile());
            EXPECT_FALSE(next.autoPaste());
            EXPECT_EQ(next.model(), QStringLiteral("gpt-5.4-mini"));
            EXPECT_EQ(next.customRules(), QStringLiteral("Short sentences."));
            // Only the first way turned the sound off, so the other two must still read the
            // default true.
            EXPECT_EQ(next.soundEnabled(), way != Written::byTheNextChange);
            if (blocker.readOnlyFolder)
                EXPECT_DOUBLE_EQ(next.soundVolume(), 0.7) << "the file's other keys stay";
        }
    }
}

} // namespace

TEST_F(SettingsStoreTest, TheFileAndItsFoldersAreTheUsersAlone)
{
    // Gives the twelve permission bits, or 0xFFFF if the path cannot be examined. That is more
    // than twelve bits can hold, so a missing file never passes for one with the right mode.
    const auto mode = [](const QString &path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0xFFFF;
    };
    const QString folder = QFileInfo(path()).absolutePath();

    // A new folder or file would get what the umask allows: none of it masked.
    const mode_t savedMask = ::umask(0);
    {
        // The mask belongs to the whole process. Until it is restored the checks are EXPECT, which
        // does not leave the test; an ASSERT here could leave later tests with a mask of 0.
        const auto store = open();
        store->setModel(QStringLiteral("gpt-5.4"));
    }
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("config"))), 0700u) << "a missing parent";
    EXPECT_EQ(mode(folder), 0700u);
    EXPECT_EQ(mode(path()), 0600u) << "a new file";

    // A key written through the store's QSettings alone, as the shortcut's is, into a new file.
    QFile::remove(path());
    {
        // The block ends the store, and its QSettings with it, before the file and its mode are
        // looked at.
        const auto store = open();
        store->defaults().setValue(QStringLiteral("globalShortcut.correctSelection"), QStringLiteral("x"));
    }
    EXPECT_EQ(fileJson(), Json({{"globalShortcut.correctSelection", "x"}}));
    EXPECT_EQ(mode(path()), 0600u) << "a file written through QSettings";
    ::umask(savedMask);

    // A file that others could read, from before.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                  | QFileDevice::ReadOther));
    // A single assignment is enough to bring the mode from readable by group and others back to
    // 0600.
    open()->setSoundEnabled(false);
    EXPECT_EQ(mode(path()), 0600u) << "a file that was readable by others";
    // Hidden entries are listed too, so a temporary, lock or set-aside file left behind by any of
    // these writes would fail the comparison.
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{"settings.json"});
}
