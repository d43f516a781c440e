#include "platform/linux/x11/ProcessInstances.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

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

// The session bus a process was started with, from its environment; nothing when unreadable.
std::optional<QByteArray> sessionBusOf(const QString &process)
{
    QFile environ(process + QStringLiteral("/environ"));
    if (!environ.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QByteArray name = QByteArrayLiteral("DBUS_SESSION_BUS_ADDRESS=");
    for (const QByteArray &variable : environ.readAll().split('\0')) {
        if (variable.startsWith(name))
            return variable.mid(name.size());
    }
    return QByteArray();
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
    const QByteArray ownBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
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
        if (executableName(process) != programId)
            continue;
        // A copy in another session of the user (another display and bus) is no rival of this one.
        const std::optional<QByteArray> bus = sessionBusOf(process);
        if (!ownBus.isEmpty() && bus && *bus != ownBus)
            continue;
        pids.append(pid);
    }
    return pids;
}

} // namespace ww
