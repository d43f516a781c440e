#include "platform/linux/dbus/RunningCopy.h"

#include "platform/linux/dbus/ServicesBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace ww {

namespace {

// A copy that holds the name but is still launching has not put its object on the bus yet.
bool stillLaunching(const QDBusMessage &reply)
{
    const QString error = reply.errorName();
    return error == QLatin1String("org.freedesktop.DBus.Error.UnknownObject")
        || error == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface")
        || error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod");
}

// Whether this connection holds the name: the copy it waited behind ended.
bool ownsTheName(QDBusConnection &bus)
{
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(ServicesBus::serviceName);
    return owner.isValid() && owner.value() == bus.baseService();
}

HandOver callRunningCopy(QDBusConnection &bus, const QString &method, const QVariantList &arguments, int timeoutMs)
{
    if (!bus.isConnected() || !bus.interface())
        return HandOver::failed;
    QDBusMessage call = QDBusMessage::createMethodCall(ServicesBus::serviceName, ServicesBus::objectPath,
                                                       QStringLiteral("org.freedesktop.Application"), method);
    call.setArguments(arguments);
    // The desktop file is D-Bus activatable: an activating call would start the program instead.
    call.setAutoStartService(false);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const QDBusMessage reply = bus.call(call, QDBus::Block, static_cast<int>(std::max<qint64>(timeoutMs - clock.elapsed(), 1)));
        if (reply.type() == QDBusMessage::ReplyMessage)
            return HandOver::delivered;
        if (reply.errorName() == ServicesBus::busyError)
            return HandOver::busy;
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
            || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            return HandOver::notRunning;
        if (!stillLaunching(reply) || clock.elapsed() >= timeoutMs)
            return HandOver::failed;
        if (ownsTheName(bus))
            return HandOver::notRunning;
        QThread::msleep(50);
    }
}

} // namespace

HandOver openRunningCopy(QDBusConnection bus)
{
    // Long enough for a copy still launching, or busy, to build its window first (reading the keyring
    // may take seconds): a start that gave up too early would become a second copy.
    return callRunningCopy(bus, QStringLiteral("Activate"), {QVariantMap()}, 25000);
}

HandOver activateInRunningCopy(const QString &action, QDBusConnection bus)
{
    return callRunningCopy(bus, QStringLiteral("ActivateAction"), {action, QVariantList{}, QVariantMap{}}, 5000);
}

} // namespace ww
