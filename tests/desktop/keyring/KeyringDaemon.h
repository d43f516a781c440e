#pragma once
// Control of the test desktop's keyring daemon and session services, for the desktop tests.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace ww::test {

inline const QString kSecrets = QStringLiteral("org.freedesktop.secrets");

// A plain method call: no introspection, whose cached meta-objects Qt never frees.
inline QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method,
                         const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

// Stands in for a session service on this desktop's bus: a .service file in the user's data folder
// takes precedence over the system's, and the bus reads it on reload.
inline void overrideBusService(const QString &name, const QString &exec)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/dbus-1/services";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + "/" + name + ".service");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(name, exec).toUtf8());
    file.close();
    const QDBusMessage reload = call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig"), {});
    ASSERT_NE(reload.type(), QDBusMessage::ErrorMessage) << reload.errorMessage().toStdString();
}

// Stands in for a session service with one that the bus starts on demand and that never takes its
// name, as a daemon that hangs. What the bus started stops when this goes, and never outlives the
// test's process, however that ends.
class UnansweringBusService {
public:
    explicit UnansweringBusService(const QString &name)
    {
        overrideBusService(name, QStringLiteral("/bin/sh -c 'echo $$ >%1; exec tail --pid=%2 -f /dev/null'")
                                     .arg(pidFile(), QString::number(QCoreApplication::applicationPid())));
    }
    ~UnansweringBusService()
    {
        QFile file(pidFile());
        if (!file.open(QIODevice::ReadOnly))
            return; // the bus never started it
        bool ok = false;
        const pid_t pid = file.readAll().trimmed().toInt(&ok);
        if (ok && pid > 0)
            ::kill(pid, SIGKILL);
    }
    UnansweringBusService(const UnansweringBusService &) = delete;
    UnansweringBusService &operator=(const UnansweringBusService &) = delete;

private:
    QString pidFile() const { return folder_.filePath(QStringLiteral("pid")); }

    QTemporaryDir folder_;
};

inline bool secretsOnBus() { return QDBusConnection::sessionBus().interface()->isServiceRegistered(kSecrets); }

// Stops the keyring daemon, and keeps the bus from starting a new one on the next call.
inline void stopKeyringDaemon()
{
    overrideBusService(kSecrets, QStringLiteral("/bin/false"));
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(kSecrets);
    ASSERT_TRUE(pid.isValid()) << pid.error().message().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid.value()), SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return !secretsOnBus(); }, 10'000));
}

// Locks the default collection, as the desktop does after a while or on the screen lock: the next
// read opens the desktop's unlock prompt.
inline void lockDefaultCollection()
{
    const QDBusMessage locked =
        call(kSecrets, QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
             QStringLiteral("Lock"),
             {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath("/org/freedesktop/secrets/aliases/default")})});
    ASSERT_NE(locked.type(), QDBusMessage::ErrorMessage) << locked.errorMessage().toStdString();
}

} // namespace ww::test
