/*
 * Checks the usage history, a JSON array in one file: how entries are encoded, how many are kept,
 * what an undecodable file blocks, and that entries recorded at the same time all survive. Tests
 * plant a file or record into it, then compare its raw bytes or the entries loaded from it.
 * Recording reads the list and writes it back whole, so two writers without a common lock would
 * overwrite each other's entries; recordFromTwoThreads sets up that race for one shared store and
 * for two stores over one file.
 */
#include "core/storage/JsonList.h"
#include "core/storage/UsageStore.h"

#include "tests/support/fixtures/StoreFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

using namespace ww;

namespace {

// The store gets no file name from the tests, so this has to match the one it uses itself.
const QString kFile = QStringLiteral("usage-history.json");

// The duration is all that tells these entries apart; two made with the same one are equal, which
// the amend test builds on.
UsageEntry minimalEntry(std::int64_t durationMs)
{
    return UsageEntry{1740819907250, Provider::openai, QStringLiteral("gpt-5.4-mini"), std::nullopt, std::nullopt, durationMs,
                      true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

// A history file of `count` minimal entries whose durations are 0 to count - 1.
QByteArray historyOf(int count)
{
    Json array = Json::array();
    for (int i = 0; i < count; ++i)
        array.push_back(Json{{"timestamp", i}, {"provider", "openai"}, {"model", "m"}, {"durationMs", i}, {"success", true}});
    return QByteArray::fromStdString(array.dump());
}

// Records `perThread` entries into each store from a thread of its own, the durations 0 to
// 2 * perThread - 1, and gives the durations the first store then loads.
std::set<std::int64_t> recordFromTwoThreads(UsageStore &first, UsageStore &second, int perThread)
{
    // The offset gives each thread a range of its own, so no duration occurs twice and a lost
    // entry makes the set smaller.
    const auto recordInto = [perThread](UsageStore &target, int offset) {
        for (int i = 0; i < perThread; ++i)
            target.record(minimalEntry(offset + i));
    };
    // std::thread copies its arguments, so std::ref is needed to reach the caller's stores. Both
    // may be the same object.
    std::thread one(recordInto, std::ref(first), 0);
    std::thread two(recordInto, std::ref(second), perThread);
    // Both threads have to end before the load, or it could miss entries still to be written.
    one.join();
    two.join();

    std::set<std::int64_t> durations;
    for (const UsageEntry &entry : first.load())
        durations.insert(entry.durationMs);
    return durations;
}

class UsageStoreTest : public ww::testing::StoreFolder {
protected:
    // Initialised after the base class, so StoreFolder has to set `storage` in its constructor;
    // SetUp would be too late.
    UsageStore store{storage};
};

} // namespace

TEST_F(UsageStoreTest, FirstRecordCreatesTheFileAndLeavesAbsentValuesOut)
{
    // Loading without a file gives an empty history and must not create the folder.
    EXPECT_TRUE(store.load().empty());
    EXPECT_FALSE(QFileInfo::exists(directory));

    // The zero for output tokens has to be written, since 0 and absent are different values. The
    // half millisecond has to survive as well.
    const UsageEntry full{1740819907250.5, Provider::openrouter, QStringLiteral("openrouter/free"), 1200, 0, 3456, false,
                          QStringLiteral("Request failed (HTTP 500)."), WritingStyle::collaborative, DetectedLanguage::tr, 4, 2};
    const UsageEntry minimal = minimalEntry(120);
    store.record(full);
    store.record(minimal);
    // Compares bytes, so the order of the members, the escaped slash and a whole timestamp without
    // ".0" are all part of the format.
    EXPECT_EQ(fileBytes(kFile),
              QByteArray(R"([{"timestamp":1740819907250.5,"provider":"openrouter","model":"openrouter\/free","inputTokens":1200,)"
                         R"("outputTokens":0,"durationMs":3456,"success":false,"error":"Request failed (HTTP 500).",)"
                         R"("style":"collaborative","language":"tr","detectedEdits":4,"acceptedEdits":2},)"
                         R"({"timestamp":1740819907250,"provider":"openai","model":"gpt-5.4-mini","durationMs":120,"success":true}])"));
    EXPECT_EQ(store.load(), (std::vector{full, minimal}));
}

TEST_F(UsageStoreTest, NullOptionalsReadAsAbsentAndUnknownMembersAreDropped)
{
    // A duration of 7.0 is accepted as the integer 7; a real fraction is refused, as a later test
    // shows.
    putFile(kFile, R"([{"timestamp":5,"provider":"apple","model":"apple-on-device","inputTokens":null,"outputTokens":null,)"
                   R"("durationMs":7.0,"success":true,"error":null,"style":null,"language":null,"detectedEdits":null,)"
                   R"("acceptedEdits":null,"source":"hotkey"}])");
    const std::vector<UsageEntry> entries = store.load();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (UsageEntry{5, Provider::apple, QStringLiteral("apple-on-device"), std::nullopt, std::nullopt, 7, true,
                                      std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));

    // Recording writes the earlier entries anew from what was decoded, which is where the nulls
    // and the unknown "source" disappear from the file.
    store.record(minimalEntry(1));
    EXPECT_EQ(fileBytes(kFile),
              QByteArray(R"([{"timestamp":5,"provider":"apple","model":"apple-on-device","durationMs":7,"success":true},)"
                         R"({"timestamp":1740819907250,"provider":"openai","model":"gpt-5.4-mini","durationMs":1,"success":true}])"));
}

TEST_F(UsageStoreTest, RecordKeepsTheNewestThousand)
{
    struct Case {
        int stored;
        std::int64_t firstAfter;
    };
    // With 999 stored, the new entry makes 1000 and the oldest, with duration 0, stays. With 1000
    // stored, that one is dropped and the list starts at 1. The duration -1 marks the new entry,
    // since historyOf never uses it.
    for (const Case c : {Case{999, 0}, Case{1000, 1}}) {
        SCOPED_TRACE(c.stored);
        putFile(kFile, historyOf(c.stored));
        store.record(minimalEntry(-1));
        const std::vector<UsageEntry> entries = store.load();
        ASSERT_EQ(entries.size(), UsageStore::maxEntries);
        // Leaves out the last entry, which is the new one. ASSERT stops at the first shifted entry
        // instead of reporting a thousand.
        for (std::size_t i = 0; i + 1 < entries.size(); ++i)
            ASSERT_EQ(entries[i].durationMs, c.firstAfter + static_cast<std::int64_t>(i)) << i;
        EXPECT_EQ(entries.back(), minimalEntry(-1));
    }
}

TEST_F(UsageStoreTest, AnUndecodableFileBlocksLoadAndRecordUntilReset)
{
    const Json valid = Json{{"timestamp", 1}, {"provider", "openai"}, {"model", "m"}, {"durationMs", 2}, {"success", true}};
    // Each pair puts one bad value into an otherwise valid entry: a wrong type, a name in the
    // wrong case or outside the known ones, a fraction, or a number too large. Both 1e19 and
    // 18446744073709551615 are beyond a signed 64-bit integer, which ends near 9.22e18.
    const std::vector<std::pair<const char *, Json>> wrongValues = {
        {"timestamp", "2025-03-01T09:05:07Z"},
        {"provider", "Apple"},
        {"model", 4},
        {"durationMs", 1.5},
        {"durationMs", "2"},
        {"durationMs", 1e19},
        {"success", 1},
        {"inputTokens", "5"},
        {"outputTokens", 18446744073709551615ull},
        {"error", false},
        {"style", "Grammar"},
        {"language", "auto"},
        {"detectedEdits", true},
        {"acceptedEdits", Json::array()},
    };
    const auto broken = ww::testing::undecodableVariants(valid, wrongValues);
    for (const auto &[label, entry] : broken) {
        SCOPED_TRACE(label);
        // The valid entry comes first to show that a single bad one fails the whole list and is
        // not skipped.
        const QByteArray bytes = QByteArray::fromStdString(Json::array({valid, entry}).dump());
        putFile(kFile, bytes);
        EXPECT_THROW(store.load(), DecodingError);
        // The record has to throw before it writes; taking the file for an empty history would
        // replace all of it with one entry.
        EXPECT_THROW(store.record(minimalEntry(3)), DecodingError);
        EXPECT_EQ(fileBytes(kFile), bytes);
    }

    // Numbers beyond a double's range, which the JSON library refuses with its own error, and a nesting
    // that would overflow the stack while it reads it.
    const QByteArray deep = R"([{"x":)" + QByteArray(40000, '[') + QByteArray(40000, ']') + R"(,"a":1,"b":2,"c":3}])";
    // The deep array sits under "x", a member no entry has. Dropping unknown members is therefore
    // not enough: the depth has to be caught while the text is being read.
    for (const QByteArray &bytes : {QByteArray(R"([{"timestamp":1e400,"provider":"openai","model":"m","durationMs":2,"success":true}])"),
                                   QByteArray("[33000000000000000000000000000E000000000001538479672705621104]"), deep}) {
        putFile(kFile, bytes);
        EXPECT_THROW(store.load(), DecodingError);
        EXPECT_THROW(store.record(minimalEntry(3)), DecodingError);
        EXPECT_EQ(fileBytes(kFile), bytes);
    }

    // Neither reset nor clear may decode the old content, or there would be no way out of a broken
    // file. Reset leaves an empty list behind, while clear removes the file.
    store.reset();
    EXPECT_EQ(fileBytes(kFile), QByteArray("[]"));
    store.record(minimalEntry(3));
    EXPECT_EQ(store.load(), std::vector{minimalEntry(3)});

    putFile(kFile, "not json");
    store.clear();
    EXPECT_FALSE(QFileInfo::exists(filePath(kFile)));
}

TEST_F(UsageStoreTest, ClearWithoutAFileSucceedsAndLoadIsEmptyAfterClear)
{
    EXPECT_NO_THROW(store.clear());
    store.record(minimalEntry(1));
    store.clear();
    EXPECT_TRUE(store.load().empty());
    EXPECT_FALSE(QFileInfo::exists(filePath(kFile)));
}

// An amend replaces the newest entry equal to the one recorded, in its place; after the history was
// cleared it writes nothing.
TEST_F(UsageStoreTest, AmendReplacesTheNewestEqualEntryAndNeverAddsOne)
{
    UsageEntry kept = minimalEntry(5);
    kept.acceptedEdits = 2;
    // The entries at 0 and 2 are equal, so the search has to run from the newest end to change 2
    // and leave 0 alone.
    for (const std::int64_t duration : {5, 7, 5, 9})
        store.record(minimalEntry(duration));
    store.amend(minimalEntry(5), kept);
    const std::vector<UsageEntry> entries = store.load();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], minimalEntry(5)) << "an older equal entry stays";
    EXPECT_EQ(entries[2], kept);
    EXPECT_EQ(entries[3], minimalEntry(9));

    store.clear();
    // `kept` was in the history until the clear. An amend that finds no match must not write, or
    // an entry would reappear after the user cleared the history.
    store.amend(kept, minimalEntry(1));
    EXPECT_FALSE(QFileInfo::exists(filePath(kFile)));
}

TEST_F(UsageStoreTest, TwoThreadsRecordingIntoOneStoreLoseNothing)
{
    // Each record reads and writes the whole history, so the cost grows with the square of the count:
    // 500 a thread took four minutes under the sanitizers. The cap has a test of its own.
    constexpr int perThread = 150;
    const std::set<std::int64_t> durations = recordFromTwoThreads(store, store, perThread);
    // 300 different durations from 0 to 299 leave no room for a gap. The count stays below the cap
    // of 1000, so a missing entry can only be a lost one.
    EXPECT_EQ(durations.size(), 2u * perThread);
    EXPECT_EQ(*durations.begin(), 0);
    EXPECT_EQ(*durations.rbegin(), 2 * perThread - 1);
}

// The lock has to belong to the file, not to the store object or to the spelling of its path. The
// folder does not exist yet when the second store is made, so the two paths have to be matched
// without it.
TEST_F(UsageStoreTest, TwoStoresOverOneFileShareTheirLock)
{
    // Each with a storage of its own, as the program makes them, and the path spelled another way.
    UsageStore other(std::make_shared<FileStorage>(directory + QStringLiteral("/../Wordwarden")));
    constexpr int perThread = 100;
    EXPECT_EQ(recordFromTwoThreads(store, other, perThread).size(), 2u * perThread);
}
