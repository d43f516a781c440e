#include "platform/linux/dbus/RunningCopy.h"

#include "platform/linux/dbus/ServicesBus.h"

#include <QDBusMessage>

namespace ww {

namespace {

HandOver callRunningCopy(QDBusConnection &bus, const QString &method, const QVariantList &arguments, int timeoutMs)
{
    if (!bus.isConnected())
        return HandOver::failed;
    QDBusMessage call = QDBusMessage::createMethodCall(ServicesBus::serviceName, ServicesBus::objectPath,
                                                       QStringLiteral("org.freedesktop.Application"), method);
    call.setArguments(arguments);
    // The desktop file is D-Bus activatable: an activating call would start the program instead.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return HandOver::delivered;
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return HandOver::notRunning;
    return HandOver::failed;
}

} // namespace

HandOver openRunningCopy(QDBusConnection bus)
{
    // Long enough for a busy copy to build its window first (reading the keyring may take seconds):
    // a start that gave up too early would become a second copy.
    return callRunningCopy(bus, QStringLiteral("Activate"), {QVariantMap()}, 25000);
}

HandOver activateInRunningCopy(const QString &action, QDBusConnection bus)
{
    return callRunningCopy(bus, QStringLiteral("ActivateAction"), {action, QVariantList{}, QVariantMap{}}, 5000);
}

} // namespace ww
