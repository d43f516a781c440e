#include "core/storage/Storage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <QDir>

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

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

namespace {

// Creates the folder and every missing parent, each readable by its owner only (the history and the
// rules are private). A folder that already exists keeps its mode.
void makePrivateFolders(const QByteArray &folder)
{
    struct stat status {};
    if (folder.isEmpty() || ::stat(folder.constData(), &status) == 0)
        return; // a file in the way fails the write that follows, with the reason
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0)
        makePrivateFolders(folder.first(slash));
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        throw StorageError(QString::fromStdString(std::error_code(errno, std::generic_category()).message()));
}

} // namespace

std::optional<QByteArray> FileStorage::read(const QString &name)
{
    const QString filePath = path(name);
    // Anything at the path counts as existing, so a directory there is a read error, not "no blob".
    if (!QFileInfo::exists(filePath))
        return std::nullopt;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw StorageError(file.errorString());
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StorageError(file.errorString());
    return data;
}

void FileStorage::write(const QByteArray &data, const QString &name)
{
    makePrivateFolders(QFile::encodeName(QDir::cleanPath(directory_)));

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
