// The Usage tab's model: figures over the period, the newest five, the atomic CSV export, clearing,
// and a history that cannot be read, which nothing but the explicit reset replaces.
#include "app/settings/UsageViewModel.h"
#include "core/storage/UsageStore.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/fakes/FakeSavePanel.h"
#include "tests/support/fakes/FakeUsageHistory.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// Drives UsageViewModel through a fake history, a fake save panel and a clock fixed at kNow. A
// test fills the history, calls reload() and reads the figures; setPeriod() then recomputes them
// without another reload(). Exports go to the path in panel->answer, and their outcome appears in
// message(). Switches on the fake history make loading, clearing or resetting fail. The last test
// uses a real UsageStore on a temporary folder instead, to check what happens to the file itself.
constexpr double kNow = 1'800'000'000'000.0;
constexpr double kDay = 24 * 60 * 60 * 1000.0;

// A larger daysAgo is older, and fractions work: 0.5 is 43,200,000 ms before kNow. The tests add
// entries oldest first, the order in which a history grows.
UsageEntry entry(double daysAgo, Provider provider, bool success, std::int64_t durationMs = 1000,
                 std::optional<QString> error = std::nullopt)
{
    UsageEntry e;
    e.timestamp = kNow - daysAgo * kDay;
    e.provider = provider;
    e.model = QStringLiteral("gpt-5.4-mini");
    e.inputTokens = 10;
    e.outputTokens = 5;
    e.durationMs = durationMs;
    e.success = success;
    e.error = std::move(error);
    return e;
}

// The model comes last because its initialiser uses the members above it. Its clock captures this,
// so a Fixture has to stay where it was built.
struct Fixture {
    std::shared_ptr<FakeUsageHistory> history = std::make_shared<FakeUsageHistory>();
    std::shared_ptr<FakeSavePanel> panel = std::make_shared<FakeSavePanel>();
    SettingsStrings strings = stringsIn(QStringLiteral("en"));
    int clockReads = 0;
    UsageViewModel model{history, panel, strings, [this] {
                             ++clockReads;
                             return kNow;
                         }};
};

TEST(UsageViewModel, EmptyHistoryGivesZeroFigures)
{
    Fixture f;
    f.model.reload();
    EXPECT_EQ(f.model.stats().totalRequests, 0);
    // With no requests there is nothing to divide by, and both the rate and the average are plain
    // zero. An empty history is also not a failed load.
    EXPECT_EQ(f.model.successRate(), 0);
    EXPECT_EQ(f.model.averageDurationSeconds(), 0.0);
    EXPECT_TRUE(f.model.providerRows().empty());
    EXPECT_TRUE(f.model.recent().empty());
    EXPECT_FALSE(f.model.loadFailed());
}

// A failure's time (an instant refusal, a timeout) is no correction's time: the average leaves it out.
TEST(UsageViewModel, TheAverageTimeCountsSuccessfulRequestsOnly)
{
    struct Case {
        const char *name;
        std::vector<UsageEntry> entries;
        // In seconds, while the entries' durations are in milliseconds.
        double average;
    };
    // In the first case (1000 + 2000) / 2 gives 1.5 seconds; counting the 60000 ms timeout as well
    // would give 21. With failures only there is nothing to average, and the result is 0.
    const Case cases[] = {
        {"a timeout among successes", {entry(0, Provider::openai, true, 1000), entry(0, Provider::openai, false, 60000),
                                       entry(0, Provider::openai, true, 2000)}, 1.5},
        {"an instant refusal", {entry(0, Provider::mistral, false, 10), entry(0, Provider::mistral, true, 3000)}, 3.0},
        {"failures only", {entry(0, Provider::mistral, false, 500)}, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.history->entries = c.entries;
        f.model.reload();
        EXPECT_DOUBLE_EQ(f.model.averageDurationSeconds(), c.average);
    }
}

TEST(UsageViewModel, FiguresCountThePeriodOnlyButRecentIgnoresIt)
{
    Fixture f;
    // The starting period covers only the last two entries. Thirty days add the one from 20 days
    // ago, making three requests, and the one from 40 days ago stays out of both.
    f.history->entries = {entry(40, Provider::openai, true), entry(20, Provider::mistral, false),
                          entry(1, Provider::anthropic, true, 1000), entry(0.5, Provider::anthropic, true, 2000)};
    f.model.reload();
    EXPECT_EQ(f.model.stats().totalRequests, 2);
    // A provider without a request in the period gets no row, not a row of zeros.
    ASSERT_EQ(f.model.providerRows().size(), 1u);
    EXPECT_EQ(f.model.providerRows()[0].provider, Provider::anthropic);
    EXPECT_DOUBLE_EQ(f.model.averageDurationSeconds(), 1.5);
    ASSERT_EQ(f.model.recent().size(), 4u);
    EXPECT_EQ(f.model.recent()[0], f.history->entries[3]); // newest first

    f.model.setPeriod(30);
    EXPECT_EQ(f.model.stats().totalRequests, 3);
    std::vector<Provider> providers;
    for (const ProviderUsageRow &row : f.model.providerRows())
        providers.push_back(row.provider);
    // Mistral's only request failed, yet it has a row: the rows count requests, not successes.
    EXPECT_EQ(providers, (std::vector<Provider>{Provider::anthropic, Provider::mistral})); // in provider order
    EXPECT_EQ(f.model.recent().size(), 4u);

    // Compares with the count so far, so the test doesn't depend on how often the earlier calls
    // read the clock.
    const int reads = f.clockReads;
    f.model.setPeriod(30); // the same value still recomputes, with a fresh date
    EXPECT_EQ(f.clockReads, reads + 1);
}

TEST(UsageViewModel, RecentHoldsTheLastFiveNewestFirst)
{
    Fixture f;
    // The durations 100 to 106 serve as labels, with 106 the newest. The five kept are 106 down to
    // 102, so the two oldest drop out.
    for (int i = 0; i < 7; ++i)
        f.history->entries.push_back(entry(7 - i, Provider::openai, true, 100 + i));
    f.model.reload();
    ASSERT_EQ(f.model.recent().size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.model.recent()[std::size_t(i)].durationMs, 106 - i);
}

TEST(UsageViewModel, SuccessRateRoundsHalvesAwayFromZero)
{
    // 1 of 8 is 12.5 percent and has to give 13; rounding halves to even would give 12.
    const struct {
        int successes;
        int total;
        int rate;
    } cases[] = {{1, 8, 13}, {1, 3, 33}, {2, 3, 67}, {1, 2, 50}, {0, 4, 0}, {5, 5, 100}};
    for (const auto &c : cases) {
        Fixture f;
        for (int i = 0; i < c.total; ++i)
            f.history->entries.push_back(entry(0, Provider::openai, i < c.successes));
        f.model.reload();
        EXPECT_EQ(f.model.successRate(), c.rate) << c.successes << " of " << c.total;
    }
}

TEST(UsageViewModel, ExportWritesEveryEntryOfTheLastRead)
{
    QTemporaryDir folder;
    Fixture f;
    // The first entry is 100 days old, far outside the period, and must still be exported.
    f.history->entries = {entry(100, Provider::openai, true), entry(0, Provider::anthropic, false, 50, QStringLiteral("x"))};
    f.model.reload();
    f.history->entries.push_back(entry(0, Provider::mistral, true)); // recorded after the read
    const QString path = folder.filePath(QStringLiteral("activity.csv"));
    f.panel->answer = path;
    f.model.exportCSV();
    EXPECT_EQ(f.panel->suggestedNames, std::vector<QString>{QStringLiteral("wordwarden-activity.csv")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The expected bytes come from UsageReport::csv itself, so this checks which entries are
    // written and in what order, not the layout of the columns.
    EXPECT_EQ(bytes, UsageReport::csv({f.history->entries[0], f.history->entries[1]}).toUtf8());
    // The file must not begin with a UTF-8 byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(f.model.message(), f.strings.exported(path)) << "the user learns where the file went";
    EXPECT_FALSE(f.model.messageIsFailure());
}

TEST(UsageViewModel, CancelledExportChangesNothingButAnOldMessage)
{
    Fixture f;
    f.model.reload();
    // The folder doesn't exist, so the write fails and leaves the message that the cancelled
    // export then has to remove.
    f.panel->answer = QStringLiteral("/nonexistent-folder/for/sure/activity.csv");
    f.model.exportCSV();
    ASSERT_EQ(f.model.message(), f.strings.exportFailed);
    EXPECT_TRUE(f.model.messageIsFailure());
    // No path is how the fake panel reports that the user cancelled.
    f.panel->answer = std::nullopt;
    f.model.exportCSV();
    EXPECT_FALSE(f.model.message());
}

// A failed write says so and leaves no partial file behind. (Tests may run as root, whom file
// permissions do not stop, so the failures come from the file system's shape.)
TEST(UsageViewModel, FailedExportLeavesNoPartialFile)
{
    QTemporaryDir folder;
    const QString directoryTarget = folder.filePath(QStringLiteral("taken.csv"));
    // A folder with something in it stands where the file should go, so the export can't replace
    // it; its contents are checked again below.
    ASSERT_TRUE(QDir().mkpath(directoryTarget + QStringLiteral("/inside")));
    const QString plainFile = folder.filePath(QStringLiteral("plain"));
    {
        QFile file(plainFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old contents");
    }
    Fixture f;
    f.history->entries = {entry(0, Provider::openai, true)};
    f.model.reload();
    // Three ways to fail: the target is a folder, its parent is a plain file, or its parent
    // doesn't exist.
    const QString targets[] = {directoryTarget, plainFile + QStringLiteral("/a.csv"), folder.filePath(QStringLiteral("missing/a.csv"))};
    for (const QString &path : targets) {
        SCOPED_TRACE(path.toStdString());
        f.panel->answer = path;
        f.model.exportCSV();
        EXPECT_EQ(f.model.message(), f.strings.exportFailed);
    }
    // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
    // would be noticed. The missing folder must not have been created either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("plain"), QStringLiteral("taken.csv")}));
    EXPECT_EQ(QDir(directoryTarget).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("inside")});
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old contents"));
}

TEST(UsageViewModel, ClearEmptiesTheFiguresOrSaysItFailed)
{
    Fixture f;
    f.history->entries = {entry(0, Provider::openai, true)};
    f.model.reload();
    f.model.setConfirmingClear(true);
    f.history->clearFails = true;
    f.model.confirmClear();
    // The question closes even when clearing fails. The figures stay, since the entries are still
    // there.
    EXPECT_FALSE(f.model.confirmingClear());
    EXPECT_EQ(f.model.message(), f.strings.clearFailed);
    EXPECT_EQ(f.model.stats().totalRequests, 1);

    f.history->clearFails = false;
    // Works without the question being opened again, and success also removes the old failure
    // message.
    f.model.confirmClear();
    EXPECT_FALSE(f.model.message());
    EXPECT_EQ(f.model.stats().totalRequests, 0);
    EXPECT_TRUE(f.model.recent().empty());
}

TEST(UsageViewModel, UnreadableHistoryIsShownAsSuchUntilReset)
{
    Fixture f;
    f.history->entries = {entry(0, Provider::openai, true)};
    f.model.reload();
    f.model.exportCSV(); // cancelled; leaves no message
    f.history->loadFails = true;
    // A failed read drops the figures of the earlier good one, so old numbers don't stand beside
    // the failure. It is told through loadFailed(), not through a message.
    f.model.reload();
    EXPECT_TRUE(f.model.loadFailed());
    EXPECT_EQ(f.model.stats().totalRequests, 0);
    EXPECT_TRUE(f.model.recent().empty());
    EXPECT_FALSE(f.model.message());

    f.history->resetFails = true;
    f.model.resetHistory();
    EXPECT_TRUE(f.model.loadFailed());
    EXPECT_EQ(f.model.message(), f.strings.resetFailed);

    f.history->resetFails = false;
    // A successful reset ends the failed state by itself, without a reload(), and takes the
    // message of the failed attempt with it.
    f.model.resetHistory();
    EXPECT_FALSE(f.model.loadFailed());
    EXPECT_FALSE(f.model.message());
}

// Over the real store: an unreadable file survives reloads, exports and a new correction's record,
// and only the reset replaces it.
TEST(UsageViewModel, UnreadableFileIsOnlyReplacedByTheReset)
{
    QTemporaryDir folder;
    auto storage = std::make_shared<FileStorage>(folder.path());
    // Has to be the file name UsageStore reads, or the reload below would not meet the broken
    // contents.
    const QString path = folder.filePath(QStringLiteral("usage-history.json"));
    {
        // The block closes the file, which writes out its contents before the store reads them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[{\"broken\": ");
    }
    auto store = std::make_shared<UsageStore>(storage);
    auto panel = std::make_shared<FakeSavePanel>();
    panel->answer = folder.filePath(QStringLiteral("export.csv"));
    UsageViewModel model(store, panel, stringsIn(QStringLiteral("en")), [] { return kNow; });
    model.reload();
    ASSERT_TRUE(model.loadFailed());
    model.exportCSV();
    model.reload();
    // A second store on the same folder stands for a new correction being recorded. It must throw,
    // because starting a new list would overwrite what is in the file.
    EXPECT_THROW(UsageStore(storage).record(entry(0, Provider::openai, true)), std::exception);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[{\"broken\": "));
    // Closed so that the same object can be opened again after the reset and read the new
    // contents.
    file.close();

    model.resetHistory();
    EXPECT_FALSE(model.loadFailed());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The reset leaves an empty JSON array, which reads as a valid history without entries;
    // trimming allows for a line break at the end.
    EXPECT_EQ(file.readAll().trimmed(), QByteArray("[]"));
}

} // namespace
