#include "platform/linux/dbus/RunningCopy.h"

#include "platform/linux/dbus/ServicesBus.h"

#include <QDBusMessage>

namespace ww {

HandOver activateInRunningCopy(const QString &action, QDBusConnection bus)
{
    if (!bus.isConnected())
        return HandOver::failed;
    QDBusMessage call = QDBusMessage::createMethodCall(ServicesBus::serviceName, ServicesBus::objectPath,
                                                       QStringLiteral("org.freedesktop.Application"),
                                                       QStringLiteral("ActivateAction"));
    call << action << QVariantList{} << QVariantMap{};
    // The desktop file is D-Bus activatable: an activating call would start the program instead.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return HandOver::delivered;
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return HandOver::notRunning;
    return HandOver::failed;
}

} // namespace ww
