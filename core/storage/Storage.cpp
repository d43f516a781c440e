#include "core/storage/Storage.h"

#include "core/storage/AtomicFile.h"
#include "core/storage/PrivateFolders.h"
#include "core/storage/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cerrno>
#include <set>

namespace ww {

QString Storage::blobLocation(const QString &name) const
{
    return QStringLiteral("storage %1/").arg(reinterpret_cast<quintptr>(this), 0, 16) + name;
}

QString FileStorage::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Wordwarden");
}

QString FileStorage::path(const QString &name) const
{
    return directory_ + QLatin1Char('/') + name;
}

QString FileStorage::blobLocation(const QString &name) const
{
    return QDir::cleanPath(QFileInfo(path(name)).absoluteFilePath());
}

std::optional<QByteArray> FileStorage::read(const QString &name)
{
    // A directory or a FIFO at the path is a read error, not "no blob".
    return readRegularFile(path(name));
}

namespace {

Q_LOGGING_CATEGORY(storageLog, "wordwarden.storage")

// Each blob's first failed write, for the process: a full disk fails every later one the same way.
void logFirstFailure(const QString &name, const StorageError &error)
{
    static std::mutex mutex;
    static std::set<QString> logged;
    const std::scoped_lock lock(mutex);
    if (logged.insert(name).second)
        qCWarning(storageLog).noquote() << "the file" << name << "could not be written and stays as it was:" << error.what();
}

} // namespace

void FileStorage::write(const QByteArray &data, const QString &name)
{
    try {
        // What the program would refuse to read back is never written: the old file stays readable.
        if (data.size() > maxOwnFileBytes)
            throw StorageError(qt_error_string(EFBIG));
        makePrivateFolders(directory_);
        writeFileAtomically(path(name), data);
    } catch (const StorageError &error) {
        logFirstFailure(name, error);
        throw;
    }
}

void FileStorage::removeInterruptedWrites(const QString &name) const
{
    ww::removeInterruptedWrites(path(name));
}

void FileStorage::remove(const QString &name)
{
    const QString filePath = path(name);
    if (!QFileInfo::exists(filePath))
        return;
    // Removes a file or a link, never a directory tree that happens to carry a blob's name.
    QFile file(filePath);
    if (!file.remove())
        throw StorageError(file.errorString());
}

std::optional<QByteArray> InMemoryStorage::read(const QString &name)
{
    const std::scoped_lock lock(mutex_);
    const auto found = blobs_.find(name);
    if (found == blobs_.end())
        return std::nullopt;
    return found->second;
}

void InMemoryStorage::write(const QByteArray &data, const QString &name)
{
    const std::scoped_lock lock(mutex_);
    blobs_[name] = data;
}

void InMemoryStorage::remove(const QString &name)
{
    const std::scoped_lock lock(mutex_);
    blobs_.erase(name);
}

} // namespace ww
