#include "core/storage/Storage.h"

#include "tests/support/fixtures/StoreFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <thread>

using namespace ww;

namespace {

class StorageFolder : public ww::testing::StoreFolder {};

// Runs `work` where permission bits hold. Root ignores them through its capabilities, which are per
// thread on Linux: a thread of our own drops the overriding ones and the rest of the process keeps them.
// False when they cannot be dropped.
bool runUnderPermissionBits(const std::function<void()> &work)
{
    if (geteuid() != 0) {
        work();
        return true;
    }
    bool dropped = false;
    std::thread thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (syscall(SYS_capget, &header, data) != 0)
            return;
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            data[capability / 32].effective &= ~(1u << (capability % 32));
        if (syscall(SYS_capset, &header, data) != 0)
            return;
        dropped = true;
        work();
    });
    thread.join();
    return dropped;
}

} // namespace

TEST_F(StorageFolder, BothKindsKeepTheSameContract)
{
    const std::shared_ptr<Storage> kinds[] = {storage, std::make_shared<InMemoryStorage>()};
    for (const std::shared_ptr<Storage> &kind : kinds) {
        Storage &blobs = *kind;
        EXPECT_EQ(blobs.read(QStringLiteral("never.json")), std::nullopt);
        EXPECT_NO_THROW(blobs.remove(QStringLiteral("never.json")));
        EXPECT_EQ(blobs.read(QStringLiteral("never.json")), std::nullopt);

        blobs.write("first", QStringLiteral("a.json"));
        blobs.write("second", QStringLiteral("a.json"));
        blobs.write("other", QStringLiteral("b.json"));
        EXPECT_EQ(blobs.read(QStringLiteral("a.json")), QByteArray("second"));

        blobs.remove(QStringLiteral("a.json"));
        EXPECT_EQ(blobs.read(QStringLiteral("a.json")), std::nullopt);
        EXPECT_EQ(blobs.read(QStringLiteral("b.json")), QByteArray("other"));

        blobs.write(QByteArray(), QStringLiteral("empty.json"));
        EXPECT_EQ(blobs.read(QStringLiteral("empty.json")), QByteArray(""));
    }
}

TEST_F(StorageFolder, FirstWriteCreatesTheFolderAndItsParents)
{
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
    storage->write("[]", QStringLiteral("usage-history.json"));
    ::umask(savedMask);
    // An existing file would keep its mode.
    putFile(QStringLiteral("presets.json"), "[]");
    ASSERT_TRUE(QFile::setPermissions(filePath(QStringLiteral("presets.json")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    storage->write("[{}]", QStringLiteral("presets.json"));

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
    ASSERT_TRUE(QDir().mkpath(filePath(QStringLiteral("usage-history.json")) + QStringLiteral("/inside")));
    EXPECT_THROW(storage->read(QStringLiteral("usage-history.json")), StorageError);
    EXPECT_THROW(storage->write("[]", QStringLiteral("usage-history.json")), StorageError);
    EXPECT_THROW(storage->remove(QStringLiteral("usage-history.json")), StorageError);
    EXPECT_TRUE(QFileInfo(filePath(QStringLiteral("usage-history.json")) + QStringLiteral("/inside")).isDir());
}

TEST_F(StorageFolder, AFolderThatCannotBeCreatedFailsTheWrite)
{
    // The folder's parent is a regular file.
    QFile blocker(temp.path() + QStringLiteral("/data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(storage->read(QStringLiteral("a.json")), std::nullopt);
    EXPECT_THROW(storage->write("[]", QStringLiteral("a.json")), StorageError);
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}

TEST_F(StorageFolder, AFolderThatRefusesWritesKeepsTheEarlierBlob)
{
    storage->write("old", QStringLiteral("a.json"));
    ASSERT_TRUE(QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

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
    QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!ran)
        GTEST_SKIP() << "running as root and unable to drop the capabilities that override permission bits";

    EXPECT_TRUE(writeFailed);
    EXPECT_TRUE(removeFailed);
    EXPECT_EQ(storage->read(QStringLiteral("a.json")), QByteArray("old"));
    EXPECT_EQ(QDir(directory).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{"a.json"});
}

TEST(FileStorage, DefaultDirectoryIsTheDataFolderPlusWordwarden)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/wordwarden-data-home");
    EXPECT_EQ(FileStorage::defaultDirectory(), QStringLiteral("/tmp/wordwarden-data-home/Wordwarden"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/wordwarden-data-home/Wordwarden")));
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}
