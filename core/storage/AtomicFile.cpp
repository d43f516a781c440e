#include "core/storage/AtomicFile.h"

#include "core/storage/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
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

// The new file's name: one no person gives a copy, so that a start can tell what an interrupted
// write left from the user's own files.
const QString newFileMark = QStringLiteral(".wordwarden-new-");
constexpr qsizetype randomLength = 6;

} // namespace

void writeFileAtomically(const QString &path, const QByteArray &data)
{
    const QByteArray target = QFile::encodeName(path);
    NewFile file{QFile::encodeName(path + newFileMark) + QByteArray(randomLength, 'X')};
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

void removeInterruptedWrites(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = target.fileName() + newFileMark;
    const auto isNewFileName = [&prefix](const QString &name) {
        if (name.size() != prefix.size() + randomLength || !name.startsWith(prefix))
            return false;
        const QStringView random = QStringView(name).sliced(prefix.size());
        return std::all_of(random.begin(), random.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        });
    };
    // Another running copy may be between writing its new file and renaming it.
    constexpr std::time_t stillWritten = 10 * 60;
    const std::time_t now = std::time(nullptr);
    const QDir folder = target.absoluteDir();
    for (const QString &name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!isNewFileName(name))
            continue;
        const QByteArray leftover = QFile::encodeName(folder.filePath(name));
        struct stat status {};
        // A link, a folder or another's file of that name is not one of ours.
        if (::lstat(leftover.constData(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        if (now - status.st_mtime < stillWritten)
            continue;
        ::unlink(leftover.constData());
    }
}

} // namespace ww
