#include "platform/linux/atspi/ElectronApp.h"

#include <QDir>
#include <QFileInfo>

namespace ww {

bool isElectronInstallation(const QString &executableFolder)
{
    const QDir folder(executableFolder);
    return QFileInfo::exists(folder.filePath(QStringLiteral("resources/electron.asar")))
           || QFileInfo::exists(folder.filePath(QStringLiteral("resources/app.asar")));
}

bool isElectronApp(std::int32_t pid)
{
    if (pid <= 0)
        return false;
    const QString executable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return !executable.isEmpty() && isElectronInstallation(QFileInfo(executable).absolutePath());
}

} // namespace ww
