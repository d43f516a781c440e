#include "core/storage/RegularFile.h"

#include "core/storage/Storage.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ww {

namespace {

bool isNothingThere(int error)
{
    // ENOTDIR: a file where a folder of the path should be.
    return error == ENOENT || error == ENOTDIR;
}

[[noreturn]] void refuse(const struct stat &status)
{
    throw StorageError(S_ISDIR(status.st_mode) ? qt_error_string(EISDIR) : QStringLiteral("Not a regular file"));
}

[[noreturn]] void refuseSize()
{
    throw StorageError(qt_error_string(EFBIG));
}

} // namespace

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes)
{
    const QByteArray native = QFile::encodeName(path);
    // Looked at before opening: opening a FIFO waits for a writer, and opening a device can act on it.
    struct stat status {};
    if (::stat(native.constData(), &status) != 0) {
        if (isNothingThere(errno))
            return std::nullopt;
        throw StorageError(qt_error_string(errno));
    }
    if (!S_ISREG(status.st_mode))
        refuse(status);
    // Non-blocking and checked again, for whatever took the file's place since.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (isNothingThere(errno))
            return std::nullopt;
        throw StorageError(qt_error_string(errno));
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        ::close(fd);
        throw StorageError(qt_error_string(error));
    }
    if (!S_ISREG(opened.st_mode) || opened.st_size > maxBytes) {
        ::close(fd);
        if (!S_ISREG(opened.st_mode))
            refuse(opened);
        refuseSize();
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw StorageError(file.errorString());
    }
    // Checked again after the read: a file that grew past the bound since it was looked at is refused too.
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StorageError(file.errorString());
    if (data.size() > maxBytes)
        refuseSize();
    return data;
}

} // namespace ww
