/*
 * Checks how presets are kept in one JSON file: the exact bytes written, what a reader accepts,
 * and what happens when the file cannot be decoded. The tests drive a store through load, save and
 * remove, and look at the raw file beside it, since a round trip alone would not show a change of
 * format. Saving and removing both work on the list already in the file, so a broken file must
 * stop them before they write. The last test runs two stores over one file to show that such
 * updates do not overwrite each other.
 */
#include "core/storage/JsonList.h"
#include "core/storage/PresetStore.h"

#include "tests/support/fixtures/StoreFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <thread>
#include <type_traits>

using namespace ww;

namespace {

const QString kFile = QStringLiteral("presets.json");

// The reader keeps a reference to its element, so a temporary element must not compile.
static_assert(std::is_constructible_v<json::ObjectReader, const Json &, std::size_t>);
static_assert(!std::is_constructible_v<json::ObjectReader, Json, std::size_t>);

// Only id, name and style vary; the rest is fixed so that whole presets can be compared. The id
// must be well formed, because QUuid::fromString turns anything else into the null id without an
// error.
Preset makePreset(const char *id, const QString &name, WritingStyle style = WritingStyle::formal)
{
    return Preset{QUuid::fromString(QLatin1String(id)), name, style, QStringLiteral("Keep it short."),
                  LanguagePreference::de, 1700000000000, 1700000000000};
}

// Has the seven members that a save writes, in the same order. The broken cases are built from it,
// so each one differs from a complete element in a known way.
const QByteArray kValidObject =
    R"({"id":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","name":"Mail","style":"formal","customRules":"",)"
    R"("language":"auto","createdAt":0,"updatedAt":1})";

// The base class is constructed before the member, so storage already exists when the store is
// made from it.
class PresetStoreTest : public ww::testing::StoreFolder {
protected:
    PresetStore store{storage};
};

} // namespace

// Reading must have no side effects: a missing file counts as an empty list and not even the
// folder appears.
TEST_F(PresetStoreTest, LoadWithoutAFileIsEmptyAndCreatesNothing)
{
    EXPECT_TRUE(store.load().empty());
    EXPECT_FALSE(QFileInfo::exists(directory));
}

TEST_F(PresetStoreTest, SaveWritesCompactMembersInFieldOrder)
{
    // The id is given in lower case and expected in upper case without braces. Slashes are
    // escaped, whole dates have no fraction, and the half in the second date is kept.
    Preset preset{QUuid::fromString(QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff")), QStringLiteral("Mails/Letters \"A\""),
                  WritingStyle::concise, QStringLiteral("Line one\nhttps://example.com/x"), LanguagePreference::automatic,
                  1700000000000, 1700000000000.5};
    store.save(preset);
    EXPECT_EQ(fileBytes(kFile),
              QByteArray(R"([{"id":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","name":"Mails\/Letters \"A\"","style":"concise",)"
                         R"("customRules":"Line one\nhttps:\/\/example.com\/x","language":"auto",)"
                         R"("createdAt":1700000000000,"updatedAt":1700000000000.5}])"));
    EXPECT_EQ(store.load(), std::vector{preset});
}

TEST_F(PresetStoreTest, SaveReplacesInPlaceOrAppendsAndRemoveKeepsTheOrder)
{
    const Preset a = makePreset("00000000-0000-0000-0000-00000000000A", QStringLiteral("A"));
    const Preset b = makePreset("00000000-0000-0000-0000-00000000000B", QStringLiteral("B"));
    const Preset c = makePreset("00000000-0000-0000-0000-00000000000C", QStringLiteral("C"));
    store.save(a);
    store.save(b);
    store.save(c);

    // Keeps the id and changes the other fields, so it is the id alone that makes the save replace
    // the middle entry instead of appending a fourth.
    Preset renamed = b;
    renamed.name = QStringLiteral("B renamed");
    renamed.style = WritingStyle::informal;
    renamed.updatedAt = 1800000000000;
    store.save(renamed);
    EXPECT_EQ(store.load(), (std::vector{a, renamed, c}));

    store.remove(b.id);
    EXPECT_EQ(store.load(), (std::vector{a, c}));

    const QByteArray before = fileBytes(kFile);
    // An id that is not in the list must leave the bytes as they are and raise no error.
    store.remove(QUuid::createUuid());
    EXPECT_EQ(fileBytes(kFile), before);
}

// Unlike load, remove writes even when there was no file, leaving a valid empty list.
TEST_F(PresetStoreTest, RemoveWithoutAFileWritesAnEmptyArray)
{
    store.remove(QUuid::createUuid());
    EXPECT_EQ(fileBytes(kFile), QByteArray("[]"));
}

// One bad element makes the whole file undecodable. Save and remove must throw before writing, or
// they would replace entries they could not read with a shorter list.
TEST_F(PresetStoreTest, AnUndecodableFileFailsEveryOperationAndStaysAsItWas)
{
    std::vector<std::pair<std::string, QByteArray>> cases;
    // Words must match exactly, so case and a leading space count, and the file says "auto"
    // although the enumerator is called automatic. Ids need their hyphens and no braces, which is
    // stricter than QUuid's own parser.
    const std::vector<std::pair<const char *, Json>> wrongValues = {
        {"style", "Grammar"},
        {"style", " grammar"},
        {"language", "automatic"},
        {"id", "not-a-uuid"},
        {"id", "{6F9619FF-8B86-D011-B42D-00CF4FC964FF}"},
        {"id", "6F9619FF8B86D011B42D00CF4FC964FF"},
        {"name", 5},
        {"customRules", false},
        {"createdAt", "1700000000000"},
    };
    const auto variants = ww::testing::undecodableVariants(Json::parse(kValidObject.toStdString()), wrongValues);
    for (const auto &[label, object] : variants)
        cases.emplace_back(label, QByteArray::fromStdString("[" + object.dump() + "]"));
    // The first entry is complete, but it must not be returned on its own.
    cases.emplace_back("second entry broken", "[" + kValidObject + R"(,{"id":"6F9619FF-8B86-D011-B42D-00CF4FC964FF"}])");
    cases.emplace_back("cut off", "[" + kValidObject);
    // An empty file is an error, whereas a missing one is an empty list.
    cases.emplace_back("empty file", "");
    cases.emplace_back("object at the top", kValidObject);
    cases.emplace_back("element not an object", "[1]");
    // Beyond a double's range: the JSON library throws its own out-of-range error for these.
    cases.emplace_back("date out of range", R"([{"id":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","name":"Mail","style":"formal",)"
                                            R"("customRules":"","language":"auto","createdAt":1e400,"updatedAt":1}])");
    cases.emplace_back("unknown member out of range", "[{\"extra\":0.7e1222222222222222222222222222222222222264}]");

    for (const auto &[label, bytes] : cases) {
        SCOPED_TRACE(label);
        putFile(kFile, bytes);
        EXPECT_THROW(store.load(), DecodingError);
        EXPECT_THROW(store.save(makePreset("00000000-0000-0000-0000-000000000001", QStringLiteral("New"))), DecodingError);
        // Uses the id found in the broken entries, so the error cannot be put down to an unknown
        // id.
        EXPECT_THROW(store.remove(QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF"))), DecodingError);
        // Checked after all three calls, so a write by any of them would show.
        EXPECT_EQ(fileBytes(kFile), bytes);
    }
}

TEST_F(PresetStoreTest, ReadingIsLenientWhereTheFormatAllowsAndTheNextWriteNormalizes)
{
    // Lower-case id, members in another order, an unknown member, dates as a fraction, 0 and an exponent.
    putFile(kFile, R"([{"extra":{"nested":[1,2]},"updatedAt":1.7e12,"createdAt":0,"language":"mixed","customRules":"",)"
                   R"("style":"grammar","name":"N","id":"6f9619ff-8b86-d011-b42d-00cf4fc964ff"},)"
                   R"({"id":"00000000-0000-0000-0000-000000000002","name":"Two","style":"formal","customRules":"r",)"
                   R"("language":"fr","createdAt":1700000000123.25,"updatedAt":-1.5}])");
    const std::vector<Preset> presets = store.load();
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].id, QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF")));
    EXPECT_EQ(presets[0].createdAt, 0.0);
    EXPECT_EQ(presets[0].updatedAt, 1700000000000.0);
    EXPECT_EQ(presets[1].createdAt, 1700000000123.25);

    // Saving the second preset unchanged rewrites the first as well: its unknown member goes, its
    // id turns upper case, its members fall into order and 1.7e12 becomes 1700000000000.
    store.save(presets[1]);
    EXPECT_EQ(fileBytes(kFile),
              QByteArray(R"([{"id":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","name":"N","style":"grammar","customRules":"",)"
                         R"("language":"mixed","createdAt":0,"updatedAt":1700000000000},)"
                         R"({"id":"00000000-0000-0000-0000-000000000002","name":"Two","style":"formal","customRules":"r",)"
                         R"("language":"fr","createdAt":1700000000123.25,"updatedAt":-1.5}])"));
}

TEST_F(PresetStoreTest, TextOutsideAsciiSurvivesUnescaped)
{
    const Preset preset = makePreset("00000000-0000-0000-0000-000000000003", QStringLiteral("Größe ✓ 😀"));
    store.save(preset);
    EXPECT_TRUE(fileBytes(kFile).contains("Größe ✓ 😀"));
    EXPECT_EQ(store.load(), std::vector{preset});
}

// QString::fromUtf8 drops a leading byte order mark, so a plain conversion on load would lose the
// first character of these texts.
TEST_F(PresetStoreTest, TextsStartingWithAByteOrderMarkKeepIt)
{
    Preset preset = makePreset("00000000-0000-0000-0000-000000000004", QChar(0xFEFF) + QStringLiteral("Mail"));
    preset.customRules = QChar(0xFEFF) + QStringLiteral("Keep it short.");
    store.save(preset);
    EXPECT_EQ(store.load(), std::vector{preset});
    EXPECT_EQ(store.load().front().customRules, preset.customRules);
}

TEST(PresetEncoding, ADateWithoutAJsonFormFailsTheSaveAndWritesNothing)
{
    auto memory = std::make_shared<InMemoryStorage>();
    PresetStore store(memory);
    Preset preset = makePreset("00000000-0000-0000-0000-000000000004", QStringLiteral("N"));
    // JSON has no notation for infinity. The encoding has to fail before anything reaches the
    // storage, which is why the read below finds no file at all.
    preset.updatedAt = std::numeric_limits<double>::infinity();
    EXPECT_THROW(store.save(preset), EncodingError);
    EXPECT_EQ(memory->read(kFile), std::nullopt);
}

// The second path leads back to the same folder only if the fixture's folder is itself named
// Wordwarden.
TEST_F(PresetStoreTest, TwoStoresOverOneFileSeeEachOthersWritesAndLoseNothing)
{
    // Each with a storage of its own, as each window makes them, and the path spelled another way.
    PresetStore other(std::make_shared<FileStorage>(directory + QStringLiteral("/../Wordwarden")));
    const Preset a = makePreset("00000000-0000-0000-0000-00000000000A", QStringLiteral("A"));
    store.save(a);
    // Neither store may answer from a list it remembered earlier; each must see what the other has
    // just written.
    EXPECT_EQ(other.load(), std::vector{a});
    other.remove(a.id);
    EXPECT_TRUE(store.load().empty());

    // Each thread adds its own presets, renames every one and removes every other one.
    constexpr int perThread = 60;
    // Each save and remove reads the list, changes it and writes it back. If the two stores could
    // interleave within that, one would write an old list over the other's change and a preset
    // would vanish or return.
    const auto work = [](PresetStore &target, int offset) {
        for (int i = offset; i < offset + perThread; ++i) {
            Preset preset = makePreset("00000000-0000-0000-0000-000000000000", QString::number(i));
            // Replaces the placeholder id with one made from the number. The threads use 0 to 59
            // and 60 to 119, so they never touch the same preset.
            preset.id = QUuid(static_cast<uint>(i), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            target.save(preset);
            preset.name += QStringLiteral(" renamed");
            target.save(preset);
            if (i % 2 == 1)
                target.remove(preset.id);
        }
    };
    // std::thread copies its arguments, so std::ref is needed to hand over the stores themselves.
    std::thread one(work, std::ref(store), 0);
    std::thread two(work, std::ref(other), perThread);
    one.join();
    two.join();

    // The order in the file depends on how the threads took turns, so names are compared as a set.
    std::set<std::string> names;
    for (const Preset &preset : store.load())
        names.insert(preset.name.toStdString());
    std::set<std::string> expected;
    // Odd numbers were removed, which leaves the 60 even ones from 0 to 118, each under its second
    // name.
    for (int i = 0; i < 2 * perThread; i += 2)
        expected.insert(std::to_string(i) + " renamed");
    EXPECT_EQ(names, expected);
}
