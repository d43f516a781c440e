#include "core/storage/AtomicFile.h"

#include "core/storage/Storage.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ww {

namespace {

// Closes and removes the new file unless it was renamed into place.
struct NewFile {
    QByteArray path;
    int fd = -1;
    bool placed = false;

    ~NewFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!placed)
            ::unlink(path.constData());
    }
};

[[noreturn]] void fail(int error) { throw StorageError(qt_error_string(error)); }

} // namespace

void writeFileAtomically(const QString &path, const QByteArray &data)
{
    const QByteArray target = QFile::encodeName(path);
    NewFile file{target + ".XXXXXX"};
    // mkstemp makes the file for its owner alone, whatever the umask.
    file.fd = ::mkostemp(file.path.data(), O_CLOEXEC);
    if (file.fd < 0) {
        file.placed = true; // nothing was made
        fail(errno);
    }
    for (qsizetype written = 0; written < data.size();) {
        const ssize_t step = ::write(file.fd, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            fail(step < 0 ? errno : ENOSPC);
        written += step;
    }
    if (::fsync(file.fd) != 0)
        fail(errno);
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0)
        fail(errno);
    if (::rename(file.path.constData(), target.constData()) != 0)
        fail(errno);
    file.placed = true;
}

} // namespace ww
