// The JSON stores over real files in a temporary folder, with the longest history they keep, and
// the usage report over that history.
#include "bench/HeapCounter.h"
#include "core/correction/Models.h"
#include "core/storage/PresetStore.h"
#include "core/storage/Storage.h"
#include "core/storage/UsageReport.h"
#include "core/storage/UsageStore.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

using namespace ww;
using namespace ww::bench;

namespace {

// blob() reads the finished file back under these names, so they must be the ones the stores write
// to.
const QString kHistoryFile = QStringLiteral("usage-history.json");
const QString kPresetsFile = QStringLiteral("presets.json");
constexpr int kPresetCount = 50;
// A fixed time in milliseconds instead of the clock, so the timestamps and the 30-day window come
// out the same on every run.
constexpr double kNow = 1'760'000'000'000.0;

// A mixed history: every catalog model, one failure in ten, a fraction of a millisecond now and then.
UsageEntry entry(std::size_t i)
{
    const std::vector<ModelInfo> &models = Models::all();
    const ModelInfo &model = models[i % models.size()];
    // Entries 9, 19, 29 and so on fail; they keep the default token and edit counts and carry an
    // error text instead.
    const bool failed = i % 10 == 9;
    UsageEntry e;
    // One entry an hour, oldest first: entry 0 lies maxEntries hours before kNow and entry
    // maxEntries - 1 one hour before it. `i` may equal maxEntries but not exceed it, as the
    // subtraction is unsigned and would wrap. Every fourth entry gets 0.25 ms, so the file also
    // holds timestamps with a fraction.
    e.timestamp = kNow - static_cast<double>(UsageStore::maxEntries - i) * 3'600'000 + (i % 4 == 0 ? 0.25 : 0);
    e.provider = model.provider;
    e.model = model.id;
    if (!failed) {
        // Varied but repeatable sizes: entry 507 has 907 input and 607 output tokens.
        e.inputTokens = 900 + static_cast<std::int64_t>(i % 500);
        e.outputTokens = 400 + static_cast<std::int64_t>(i % 300);
    }
    e.durationMs = 800 + static_cast<std::int64_t>(i % 2000);
    e.success = !failed;
    if (failed)
        e.error = QStringLiteral("The request timed out. Check your connection and try again.");
    e.style = static_cast<WritingStyle>(i % 5);
    e.language = static_cast<DetectedLanguage>(i % 6);
    if (!failed) {
        e.detectedEdits = static_cast<std::int64_t>(i % 12);
        e.acceptedEdits = static_cast<std::int64_t>(i % 7);
    }
    return e;
}

Preset preset(int i)
{
    // One preset a day: preset 0 was created 50 days before kNow, preset 49 one day before.
    const double created = kNow - (kPresetCount - i) * 86'400'000.0;
    // The id is random, so calling this again with the same `i` gives a different preset;
    // presets() therefore makes the list once and keeps it.
    return Preset{QUuid::createUuid(),
                  QStringLiteral("Preset %1 for the weekly customer letters").arg(i),
                  static_cast<WritingStyle>(i % 5),
                  QStringLiteral("Address the reader as \"you\", keep product names such as Wordwarden/Pro unchanged, "
                                 "write dates as 2025-03-01 and prefer short paragraphs of two or three sentences."),
                  static_cast<LanguagePreference>(i % 7),
                  created,
                  created + 0.5};
}

// The file the store itself wrote, made once and copied into each benchmark's folder.
template <typename Fill>
QByteArray blob(const QString &name, Fill fill)
{
    // Filling happens in memory, without touching the disk. `fill` has to write under `name`,
    // because the result of read is dereferenced unchecked.
    auto memory = std::make_shared<InMemoryStorage>();
    fill(memory);
    return *memory->read(name);
}

// Built on the first call and kept for the process. Callers fetch it before they start measuring,
// so the many record calls behind it stay out of the figures.
const QByteArray &fullHistory()
{
    static const QByteArray bytes = blob(kHistoryFile, [](const std::shared_ptr<Storage> &storage) {
        UsageStore store(storage);
        for (std::size_t i = 0; i < UsageStore::maxEntries; ++i)
            store.record(entry(i));
    });
    return bytes;
}

// One shared list, so that a preset taken from it has the same id as its copy in presetFile().
const std::vector<Preset> &presets()
{
    static const std::vector<Preset> list = [] {
        std::vector<Preset> made;
        for (int i = 0; i < kPresetCount; ++i)
            made.push_back(preset(i));
        return made;
    }();
    return list;
}

const QByteArray &presetFile()
{
    static const QByteArray bytes = blob(kPresetsFile, [](const std::shared_ptr<Storage> &storage) {
        PresetStore store(storage);
        for (const Preset &p : presets())
            store.save(p);
    });
    return bytes;
}

// A temporary folder holding one file.
struct Folder {
    explicit Folder(const QString &name, const QByteArray &bytes) { storage->write(bytes, name); }

    // Must stay declared before `storage`, whose initializer needs the folder's path. Both exist
    // by the time the constructor's body writes the file.
    QTemporaryDir temp;
    std::shared_ptr<FileStorage> storage = std::make_shared<FileStorage>(temp.path());
};

// `bytes` is the file as it was at the start, while callers take `records` from the store after
// the loop.
void describeFile(benchmark::State &state, const QByteArray &bytes, std::size_t records)
{
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["records"] = static_cast<double>(records);
}

// Reads and decodes the whole file on every call.
template <typename Store>
void loadEach(benchmark::State &state, const QString &name, const QByteArray &bytes)
{
    // Each run gets its own folder, removed when the function returns, so no benchmark sees files
    // changed by another.
    Folder folder(name, bytes);
    Store store(folder.storage);
    measure(state, [&] { benchmark::DoNotOptimize(store.load()); });
    describeFile(state, bytes, store.load().size());
}

// A full history stays full: each record drops the oldest entry.
void BM_UsageStoreRecord(benchmark::State &state)
{
    Folder folder(kHistoryFile, fullHistory());
    UsageStore store(folder.storage);
    // Index maxEntries is one past the stored history and lands zero hours before kNow, which
    // makes it newer than every entry in the file.
    const UsageEntry newest = entry(UsageStore::maxEntries);
    // The store keeps its changes between calls, so the history gradually fills with copies of
    // this one entry while its length stays the same.
    measure(state, [&] { store.record(newest); });
    describeFile(state, fullHistory(), store.load().size());
}
BENCHMARK(BM_UsageStoreRecord)->Unit(benchmark::kMillisecond);

void BM_UsageStoreLoad(benchmark::State &state) { loadEach<UsageStore>(state, kHistoryFile, fullHistory()); }
BENCHMARK(BM_UsageStoreLoad)->Unit(benchmark::kMillisecond);

const std::vector<UsageEntry> &historyEntries()
{
    // Decoded once from the stored bytes, so the reports work on entries that went through the
    // file format, and decoding is not part of their times.
    static const std::vector<UsageEntry> entries = [] {
        auto memory = std::make_shared<InMemoryStorage>();
        memory->write(fullHistory(), kHistoryFile);
        return UsageStore(memory).load();
    }();
    return entries;
}

// The last 30 days (720 of the hourly entries) and the whole history.
void BM_UsageReportStats(benchmark::State &state, std::optional<int> days)
{
    const std::vector<UsageEntry> &entries = historyEntries();
    // kNow is passed in as the current time; with the real clock, the entries inside the 30 days
    // would depend on the day of the run.
    measure(state, [&] { benchmark::DoNotOptimize(UsageReport::stats(entries, days, kNow)); });
    state.counters["counted"] = static_cast<double>(UsageReport::stats(entries, days, kNow).totalRequests);
}
BENCHMARK_CAPTURE(BM_UsageReportStats, last_30_days, 30)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UsageReportStats, all, std::nullopt)->Unit(benchmark::kMicrosecond);

void BM_UsageReportCsv(benchmark::State &state)
{
    const std::vector<UsageEntry> &entries = historyEntries();
    measure(state, [&] { benchmark::DoNotOptimize(UsageReport::csv(entries)); });
    state.counters["records"] = static_cast<double>(entries.size());
    // A further call after the loop, just for the length of the text.
    state.counters["csv_units"] = static_cast<double>(UsageReport::csv(entries).size());
}
BENCHMARK(BM_UsageReportCsv)->Unit(benchmark::kMillisecond);

// Saving an edited preset replaces it in the middle of the list.
void BM_PresetStoreSave(benchmark::State &state)
{
    Folder folder(kPresetsFile, presetFile());
    PresetStore store(folder.storage);
    // Preset 25 of 50, copied with its id, so the shared list itself stays unedited.
    Preset edited = presets()[kPresetCount / 2];
    edited.name += QStringLiteral(" (edited)");
    // measure() makes one call for the heap figures before the loop, so the timed saves replace a
    // preset that already has the edited name.
    measure(state, [&] { store.save(edited); });
    describeFile(state, presetFile(), store.load().size());
}
BENCHMARK(BM_PresetStoreSave)->Unit(benchmark::kMillisecond);

void BM_PresetStoreLoad(benchmark::State &state) { loadEach<PresetStore>(state, kPresetsFile, presetFile()); }
BENCHMARK(BM_PresetStoreLoad)->Unit(benchmark::kMicrosecond);

} // namespace
