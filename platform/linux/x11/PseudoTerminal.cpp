/*
 * Reads the links among the process's descriptors in /proc and looks for the pty multiplexer.
 * Descriptors that cannot be listed give no entries, hence false.
 */
#include "platform/linux/x11/PseudoTerminal.h"

#include <QDir>
#include <QFileInfo>

namespace ww {

bool holdsPseudoTerminalMaster(qint32 pid)
{
    if (pid <= 0)
        return false;
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    // `QDir::System` admits links to device files, which the multiplexer is.
    const QStringList entries = descriptors.entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        const QString target = QFileInfo(descriptors.filePath(entry)).symLinkTarget();
        if (target == QLatin1String("/dev/ptmx") || target == QLatin1String("/dev/pts/ptmx"))
            return true;
    }
    return false;
}

} // namespace ww
