/*
 * Checks what storage promises about files on disk: which calls create, replace or delete a file,
 * with which mode, and which failures surface as StorageError. The tests on the fixture share its
 * `storage` and `directory`; many arrange the disk directly with Qt or POSIX calls, run an
 * operation and then look at the bytes that are left. Two helpers, blobReads and refusedAtOnce,
 * push the same unreadable file through the raw storage and through both stores built on it. The
 * umask and XDG_DATA_HOME belong to the whole process, so the tests that change them put them
 * back.
 */
#include "core/storage/Storage.h"

#include "core/storage/PresetStore.h"
#include "core/storage/RegularFile.h"
#include "core/storage/UsageStore.h"
#include "tests/support/fixtures/FileSizeLimit.h"
#include "tests/support/fixtures/Fifo.h"
#include "tests/support/fixtures/PermissionBits.h"
#include "tests/support/fixtures/StoreFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ww;
using ww::testing::runUnderPermissionBits;

namespace {

// Adds nothing to the fixture: gtest names a suite after its fixture class, so this gives the
// storage tests a suite of their own.
class StorageFolder : public ww::testing::StoreFolder {};

} // namespace

TEST_F(StorageFolder, BothKindsKeepTheSameContract)
{
    // One list of expectations runs against files and against memory, so code tested with the
    // in-memory kind can rely on the same answers.
    const std::shared_ptr<Storage> kinds[] = {storage, std::make_shared<InMemoryStorage>()};
    for (const std::shared_ptr<Storage> &kind : kinds) {
        Storage &blobs = *kind;
        // An absent blob is an answer, not an error: reading gives nullopt and removing does
        // nothing. The second read shows that the remove did not leave a blob behind.
        EXPECT_EQ(blobs.read(QStringLiteral("never.json")), std::nullopt);
        EXPECT_NO_THROW(blobs.remove(QStringLiteral("never.json")));
        EXPECT_EQ(blobs.read(QStringLiteral("never.json")), std::nullopt);

        blobs.write("first", QStringLiteral("a.json"));
        // Writing to a name in use replaces the whole blob. "b.json" is there to show that the
        // remove below touches one name only.
        blobs.write("second", QStringLiteral("a.json"));
        blobs.write("other", QStringLiteral("b.json"));
        EXPECT_EQ(blobs.read(QStringLiteral("a.json")), QByteArray("second"));

        blobs.remove(QStringLiteral("a.json"));
        EXPECT_EQ(blobs.read(QStringLiteral("a.json")), std::nullopt);
        EXPECT_EQ(blobs.read(QStringLiteral("b.json")), QByteArray("other"));

        // An empty blob must stay distinct from an absent one. QByteArray compares null and empty
        // as equal, so the check below tells a present value from nullopt and nothing finer.
        blobs.write(QByteArray(), QStringLiteral("empty.json"));
        EXPECT_EQ(blobs.read(QStringLiteral("empty.json")), QByteArray(""));
    }
}

TEST_F(StorageFolder, FirstWriteCreatesTheFolderAndItsParents)
{
    // The test proves nothing if the folder is already there, hence the assertion. Reading and
    // removing come before the first write because neither may create it.
    ASSERT_FALSE(QFileInfo::exists(temp.path() + QStringLiteral("/data")));
    EXPECT_EQ(storage->read(QStringLiteral("presets.json")), std::nullopt);
    storage->remove(QStringLiteral("presets.json"));
    EXPECT_FALSE(QFileInfo::exists(temp.path() + QStringLiteral("/data"))) << "only a write creates the folder";

    storage->write("[]", QStringLiteral("presets.json"));
    EXPECT_EQ(fileBytes(QStringLiteral("presets.json")), QByteArray("[]"));
    // QSaveFile leaves no temporary file behind.
    EXPECT_EQ(QDir(directory).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{"presets.json"});
}

TEST_F(StorageFolder, FoldersAndFilesAreTheUsersAlone)
{
    // A new folder or file would get what the umask allows: none of it masked.
    const mode_t savedMask = ::umask(0);
    // This first write creates the folders as well as the file, so all of them are made while the
    // umask is 0.
    storage->write("[]", QStringLiteral("usage-history.json"));
    ::umask(savedMask);
    // An existing file would keep its mode.
    putFile(QStringLiteral("presets.json"), "[]");
    // Mode 0644: the rewrite has to narrow it to 0600 instead of carrying it over to the new
    // content.
    ASSERT_TRUE(QFile::setPermissions(filePath(QStringLiteral("presets.json")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    storage->write("[{}]", QStringLiteral("presets.json"));

    // Keeps the permission, set-id and sticky bits and drops the file type. A failed stat gives
    // 0xFFFF, which is above 07777 and so can equal no real mode: a missing path fails the
    // comparison.
    const auto mode = [](const QString &path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0xFFFF;
    };
    EXPECT_EQ(mode(temp.path() + QStringLiteral("/data")), 0700u) << "a missing parent";
    EXPECT_EQ(mode(directory), 0700u);
    EXPECT_EQ(mode(filePath(QStringLiteral("usage-history.json"))), 0600u) << "a new file";
    EXPECT_EQ(mode(filePath(QStringLiteral("presets.json"))), 0600u) << "a file that was readable by others";
}

TEST_F(StorageFolder, ADirectoryWhereTheFileShouldBeFailsEveryOperation)
{
    // The directory is not empty on purpose: an empty one could be deleted by a plain rmdir.
    // "inside" also lets the last check show that nothing was cleared away.
    ASSERT_TRUE(QDir().mkpath(filePath(QStringLiteral("usage-history.json")) + QStringLiteral("/inside")));
    EXPECT_THROW(storage->read(QStringLiteral("usage-history.json")), StorageError);
    EXPECT_THROW(storage->write("[]", QStringLiteral("usage-history.json")), StorageError);
    EXPECT_THROW(storage->remove(QStringLiteral("usage-history.json")), StorageError);
    EXPECT_TRUE(QFileInfo(filePath(QStringLiteral("usage-history.json")) + QStringLiteral("/inside")).isDir());
}

namespace {

// Every operation of the stores that reads a blob.
struct BlobRead {
    // Label for the failure trace.
    const char *name;
    // Name of the file the operation reads, where a test puts its obstacle.
    QString blob;
    // Performs the operation; a refused read leaves it as an exception.
    std::function<void()> run;
};

// Deleting a preset and recording an entry are listed as reads because both need the stored list
// before they can write a new one. Each lambda holds the shared pointer by value and builds its
// store when run, so no store outlives one call.
std::vector<BlobRead> blobReads(const std::shared_ptr<Storage> &storage)
{
    // Any well-formed entry will do: the tests expect the record to fail before it is written.
    const UsageEntry entry{1, Provider::openai, QStringLiteral("m"), std::nullopt, std::nullopt, 5, true,
                           std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    return {
        {"read", QStringLiteral("a.json"), [storage] { storage->read(QStringLiteral("a.json")); }},
        {"presets load", QStringLiteral("presets.json"), [storage] { PresetStore(storage).load(); }},
        {"presets delete", QStringLiteral("presets.json"), [storage] { PresetStore(storage).remove(QUuid::createUuid()); }},
        {"history load", QStringLiteral("usage-history.json"), [storage] { UsageStore(storage).load(); }},
        {"history record", QStringLiteral("usage-history.json"), [storage, entry] { UsageStore(storage).record(entry); }},
    };
}

// Whether `read` failed as storage, at once.
bool refusedAtOnce(const BlobRead &read, const QString &path)
{
    // Stays false when the operation returns normally, so a blob wrongly taken as absent or empty
    // counts as not refused.
    bool refused = false;
    // Gives two separate verdicts: being too slow is reported here as a failed expectation, while
    // the return value says only whether a StorageError came.
    EXPECT_TRUE(ww::testing::endsWithin(ww::testing::atOnce, path, [&] {
        try {
            read.run();
        } catch (const StorageError &) {
            refused = true;
        }
    }));
    return refused;
}

} // namespace

TEST_F(StorageFolder, AFifoInPlaceOfABlobIsUnreadableAtOnce)
{
    // Opening a FIFO waits for a writer: every read of the stores would hang the program.
    ASSERT_TRUE(QDir().mkpath(directory));
    for (const BlobRead &read : blobReads(storage)) {
        SCOPED_TRACE(read.name);
        const QString fifo = filePath(read.blob);
        ww::testing::makeFifo(fifo);
        EXPECT_TRUE(refusedAtOnce(read, fifo)) << "the same failure as a file that does not decode";
        EXPECT_TRUE(ww::testing::isFifo(fifo)) << "left as it is";
        // Both store files come up twice in the list, so the path has to be free again for the
        // next round.
        QFile::remove(fifo);
    }
    // What replaces an unreadable history still replaces a FIFO.
    ww::testing::makeFifo(filePath(QStringLiteral("usage-history.json")));
    // Works only if reset does not load the old history first, since that load is refused.
    UsageStore(storage).reset();
    EXPECT_EQ(fileBytes(QStringLiteral("usage-history.json")), QByteArray("[]"));
}

TEST_F(StorageFolder, ABlobLargerThanAnyTheProgramWritesIsRefusedUnread)
{
    // Reading and decoding 200 MB once froze every correction for most of a minute.
    ASSERT_TRUE(QDir().mkpath(directory));
    // The first size is one byte over the bound and catches a comparison that is off by one. The
    // second, 209,715,200 bytes, is one where reading the content would show in the time taken.
    for (const qint64 size : {maxOwnFileBytes + 1, qint64(200) * 1024 * 1024}) {
        for (const BlobRead &read : blobReads(storage)) {
            SCOPED_TRACE(std::string(read.name) + ", " + std::to_string(size) + " bytes");
            QFile file(filePath(read.blob));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(size)); // sparse: nothing to write
            file.close();
            EXPECT_TRUE(refusedAtOnce(read, file.fileName())) << "the same failure as a file that does not decode";
            // Deleting and recording would rewrite the file if the refused read were taken for an
            // empty list. The unchanged size shows that they stop before writing.
            EXPECT_EQ(QFileInfo(file.fileName()).size(), size) << "left as it is";
            QFile::remove(file.fileName());
        }
    }

    // Up to the bound a blob is read whole.
    const QByteArray atTheBound = "[]" + QByteArray(maxOwnFileBytes - 2, ' ');
    // Two brackets and the padding make exactly maxOwnFileBytes. JSON allows trailing spaces, so
    // the same bytes test the raw read and then decode to an empty list.
    putFile(QStringLiteral("presets.json"), atTheBound);
    EXPECT_EQ(storage->read(QStringLiteral("presets.json")), atTheBound);
    EXPECT_TRUE(PresetStore(storage).load().empty());
}

TEST_F(StorageFolder, AFolderThatCannotBeCreatedFailsTheWrite)
{
    // The folder's parent is a regular file.
    QFile blocker(temp.path() + QStringLiteral("/data"));
    // Opening for writing is what creates the empty file that stands in the way.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path that leads through a regular file counts as absent for a read; only the write, which
    // needs the folder, has to fail.
    EXPECT_EQ(storage->read(QStringLiteral("a.json")), std::nullopt);
    EXPECT_THROW(storage->write("[]", QStringLiteral("a.json")), StorageError);
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}

TEST_F(StorageFolder, AFolderThatRefusesWritesKeepsTheEarlierBlob)
{
    storage->write("old", QStringLiteral("a.json"));
    // Without the write bit, entries can still be listed and read but none can be created, renamed
    // or deleted. The blob's own mode plays no part, so the write fails only because it goes
    // through a new file in the folder.
    ASSERT_TRUE(QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    // The outcomes are kept in flags and judged after the skip below, because they mean nothing if
    // the permission bits did not apply.
    bool writeFailed = false;
    bool removeFailed = false;
    const bool ran = runUnderPermissionBits([&] {
        try {
            storage->write("new", QStringLiteral("a.json"));
        } catch (const StorageError &) {
            writeFailed = true;
        }
        try {
            storage->remove(QStringLiteral("a.json"));
        } catch (const StorageError &) {
            removeFailed = true;
        }
    });
    // Has to come before the skip, which leaves the test: a folder without the write bit could not
    // be emptied during cleanup.
    QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!ran)
        GTEST_SKIP() << "running as root and unable to drop the capabilities that override permission bits";

    EXPECT_TRUE(writeFailed);
    EXPECT_TRUE(removeFailed);
    EXPECT_EQ(storage->read(QStringLiteral("a.json")), QByteArray("old"));
    EXPECT_EQ(QDir(directory).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{"a.json"});
}

TEST_F(StorageFolder, AWriteThatCannotFinishLeavesTheOldFileWhole)
{
    // Each operation writes a file larger than the one before; the limit lets the old one stand
    // and cuts the new one short, as a full disk does.
    UsageStore usage(storage);
    PresetStore presets(storage);
    const UsageEntry entry{1740819907250, Provider::openai, QStringLiteral("gpt-5.4-mini"), 10, 2, 900, true,
                           std::nullopt, WritingStyle::grammar, DetectedLanguage::en, 1, 1};
    const Preset preset{QUuid::createUuid(), QStringLiteral("Letters"), WritingStyle::formal, QStringLiteral("Keep it short."),
                        LanguagePreference::en, 1740819907250, 1740819907250};
    struct Case {
        const char *name;
        QString blob;
        std::function<void()> operation;
    };
    // Each operation has to make its file more than 8 bytes longer every time, or it would fit
    // under the limit set below. That is why the preset gets a new id for each save and the blob
    // is written back with 500 more spaces.
    const Case cases[] = {
        {"a usage entry", QStringLiteral("usage-history.json"), [&] { usage.record(entry); }},
        {"a preset", QStringLiteral("presets.json"),
         [&] {
             Preset another = preset;
             another.id = QUuid::createUuid();
             presets.save(another);
         }},
        {"a blob", QStringLiteral("blob.json"),
         [&] { storage->write(fileBytes(QStringLiteral("blob.json")) + QByteArray(500, ' '), QStringLiteral("blob.json")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 20; ++i)
            c.operation();
        const QByteArray before = fileBytes(c.blob);
        ASSERT_FALSE(before.isEmpty());
        {
            // Room for the old file and 8 bytes more. For the blob, twenty rounds of 500 spaces
            // make 10,000 bytes, so the limit is 10,008 and the next write, 10,500, cannot finish.
            // The block ends the limit before the write that has to succeed again.
            const ww::testing::FileSizeLimit limit(static_cast<rlim_t>(before.size() + 8));
            EXPECT_THROW(c.operation(), StorageError);
        }
        EXPECT_EQ(fileBytes(c.blob), before) << "the old file stays whole";
        // Looks for a hidden temporary such as ".blob.json.x". The loop after it catches leftovers
        // under other names: files of earlier cases are still in the folder, but all of them end
        // in ".json".
        EXPECT_FALSE(QDir(directory).entryList(QDir::Files | QDir::Hidden).join(u' ').contains(u'.' + c.blob + u'.'))
            << "no new file is left beside it";
        for (const QString &file : QDir(directory).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(file.endsWith(QStringLiteral(".json"))) << file.toStdString();
        EXPECT_NO_THROW(c.operation()) << "with room again, the next write works";
        EXPECT_GT(fileBytes(c.blob).size(), before.size());
    }
}

TEST_F(StorageFolder, ABlobLargerThanAReadWouldTakeIsNotWritten)
{
    storage->write("[]", QStringLiteral("presets.json"));
    // Writing has the same bound as reading; otherwise the program could save a file that it would
    // then refuse to load. The refusal must also come before the old file is replaced.
    EXPECT_THROW(storage->write(QByteArray(maxOwnFileBytes + 1, ' '), QStringLiteral("presets.json")), StorageError);
    EXPECT_EQ(fileBytes(QStringLiteral("presets.json")), QByteArray("[]"));

    PresetStore presets(storage);
    // Each letter takes one byte in the file, so the text alone fills the bound and the JSON
    // around it goes over.
    const Preset huge{QUuid::createUuid(), QStringLiteral("Huge"), WritingStyle::formal, QString(maxOwnFileBytes, u'a'),
                      LanguagePreference::en, 1740819907250, 1740819907250};
    EXPECT_THROW(presets.save(huge), StorageError);
    EXPECT_TRUE(presets.load().empty()) << "the file is still the one that loads";

    // The bound itself is still allowed, for writing and for reading.
    const QByteArray atTheBound(maxOwnFileBytes, ' ');
    storage->write(atTheBound, QStringLiteral("blob.json"));
    EXPECT_EQ(storage->read(QStringLiteral("blob.json")), atTheBound);
}

TEST(FileStorage, DefaultDirectoryIsTheDataFolderPlusWordwarden)
{
    // An unset variable comes back as a null array, which is how the end of the test knows to
    // unset it again instead of setting it to nothing.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/wordwarden-data-home");
    EXPECT_EQ(FileStorage::defaultDirectory(), QStringLiteral("/tmp/wordwarden-data-home/Wordwarden"));
    // Asking for the path must not create the folder.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/wordwarden-data-home/Wordwarden")));
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}
