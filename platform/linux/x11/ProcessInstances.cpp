#include "platform/linux/x11/ProcessInstances.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace ww {

namespace {

// The executable's file name; the kernel marks a replaced executable " (deleted)".
QString executableName(const QString &process)
{
    QString target = QFileInfo(process + QStringLiteral("/exe")).symLinkTarget();
    target.remove(QStringLiteral(" (deleted)"));
    return QFileInfo(target).fileName();
}

} // namespace

QString ownProgramId()
{
    return executableName(QStringLiteral("/proc/self"));
}

QList<qint32> runningProcessIdentifiers(const QString &programId)
{
    QList<qint32> pids;
    const uid_t user = ::getuid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint32 pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        const QString process = QStringLiteral("/proc/") + entry;
        struct stat status {};
        if (::stat(process.toLocal8Bit().constData(), &status) != 0 || status.st_uid != user)
            continue;
        if (executableName(process) == programId)
            pids.append(pid);
    }
    return pids;
}

} // namespace ww
