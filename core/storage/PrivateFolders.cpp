/*
 * Creates a folder path from the outermost missing folder inwards, one mkdir per level.
 */
#include "core/storage/PrivateFolders.h"

#include "core/storage/Storage.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace ww {

namespace {

void makeFolders(const QByteArray &folder)
{
    struct stat status {};
    if (folder.isEmpty() || ::stat(folder.constData(), &status) == 0)
        return;
    const qsizetype slash = folder.lastIndexOf('/');
    // Ends the recursion at "/" and at a relative name without a slash.
    if (slash > 0)
        makeFolders(folder.first(slash));
    // EEXIST is accepted because another process may create the folder after the stat.
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        throw StorageError(QString::fromStdString(std::error_code(errno, std::generic_category()).message()));
}

} // namespace

void makePrivateFolders(const QString &folder)
{
    makeFolders(QFile::encodeName(QDir::cleanPath(folder)));
}

} // namespace ww
