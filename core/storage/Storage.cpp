#include "core/storage/Storage.h"

#include "core/storage/PrivateFolders.h"
#include "core/storage/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <QDir>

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

void FileStorage::write(const QByteArray &data, const QString &name)
{
    makePrivateFolders(directory_);

    // The bytes go to a temporary file that replaces the target on commit, so a reader sees the old
    // blob or the new one, never part of one; no direct-write fallback. QSaveFile would give a new file
    // the umask's mode and an old one its former mode.
    QSaveFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw StorageError(file.errorString());
    if (file.write(data) != data.size()) {
        const QString message = file.errorString();
        file.cancelWriting();
        throw StorageError(message);
    }
    if (!file.commit())
        throw StorageError(file.errorString());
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
