#include "app/services/settings/UnreadableSettingsFile.h"

#include "core/json/Json.h"
#include "core/storage/RegularFile.h"
#include "core/storage/Storage.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace ww {

namespace {

bool isReadable(const QString &filePath)
{
    try {
        const std::optional<QByteArray> bytes = readRegularFile(filePath);
        // The program never writes an empty file: one is what a crash or a full disk left.
        return !bytes || (!bytes->isEmpty() && json::parseObject(*bytes));
    } catch (const StorageError &) {
        return false;
    }
}

bool exists(const QByteArray &native)
{
    struct stat status {};
    return ::lstat(native.constData(), &status) == 0;
}

// Renames without replacing anything at `to`; false with errno set when it did not move.
bool renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    // A file system without the flag: look first, and accept the short race with another renamer.
    if (exists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

std::optional<UnreadableSettingsFile> setAsideUnreadableSettings(const QString &filePath)
{
    const QByteArray native = QFile::encodeName(filePath);
    // A link is judged by what it leads to and moved as a link: its target is never touched.
    if (!exists(native) || isReadable(filePath))
        return std::nullopt;
    constexpr int tries = 1000;
    for (int attempt = 1; attempt <= tries; ++attempt) {
        const QString keptAt = filePath + QStringLiteral(".damaged") + (attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt));
        if (renameWithoutReplacing(native, QFile::encodeName(keptAt)))
            return UnreadableSettingsFile{keptAt, true};
        if (errno != EEXIST)
            break;
    }
    return UnreadableSettingsFile{filePath, false};
}

} // namespace ww
