#include "platform/linux/xdg/XdgAutostartLaunchAtLogin.h"

#include "core/storage/RegularFile.h"
#include "core/storage/Storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace ww {

namespace {

// True when the [Desktop Entry] group holds Hidden=true (values are case-sensitive).
bool saysHidden(const QByteArray &text)
{
    bool inEntry = false;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry || line.startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || line.left(equals).trimmed() != "Hidden")
            continue;
        return line.mid(equals + 1).trimmed() == "true";
    }
    return false;
}

} // namespace

QString XdgAutostartLaunchAtLogin::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/org.wordwarden.Wordwarden.desktop");
}

QString XdgAutostartLaunchAtLogin::quotedExec(const QString &program)
{
    // Inside quotes `"`, `` ` ``, `$` and `\` take a backslash; then the file's own escaping
    // doubles every backslash, and a field code's `%` is written `%%`.
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

QByteArray XdgAutostartLaunchAtLogin::entryText(const QString &program)
{
    QByteArray text = "[Desktop Entry]\n"
                      "Type=Application\n"
                      "Name=Wordwarden\n";
    text += "Exec=" + quotedExec(program).toUtf8() + '\n';
    text += "Icon=org.wordwarden.Wordwarden\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n";
    return text;
}

bool XdgAutostartLaunchAtLogin::isEnabled() const
{
    // A FIFO in the entry's place would block the read, and the General tab reads it at every refresh.
    // Anything but a regular file there starts nothing at login.
    try {
        const std::optional<QByteArray> text = readRegularFile(entryPath());
        return text && !saysHidden(*text);
    } catch (const StorageError &) {
        return false;
    }
}

void XdgAutostartLaunchAtLogin::registerItem()
{
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw LaunchAtLoginError();
    QSaveFile file(path);
    const QByteArray text = entryText(QCoreApplication::applicationFilePath());
    // Unbuffered: a buffered write that a full disk refuses at the commit is still committed, empty.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(text) != text.size() || !file.commit())
        throw LaunchAtLoginError();
}

void XdgAutostartLaunchAtLogin::unregisterItem()
{
    QFile file(entryPath());
    if (file.exists() && !file.remove())
        throw LaunchAtLoginError();
}

} // namespace ww
