#include "platform/linux/dbus/RunningCopy.h"

#include "platform/linux/dbus/ServicesBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace ww {

namespace {

// Long enough for a busy copy to build its window first (reading the keyring may take seconds):
// a start that gave up too early would become a second copy.
constexpr int answerTimeoutMs = 25000;

// Calls a method of org.freedesktop.Application on the copy that holds the name; true when it answered.
bool callRunningCopy(QDBusConnection &bus, const QString &method, const QVariantList &arguments)
{
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(ServicesBus::serviceName).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(ServicesBus::serviceName, ServicesBus::objectPath,
                                                       QStringLiteral("org.freedesktop.Application"), method);
    call.setArguments(arguments);
    // The desktop file is D-Bus activatable: a copy that ended meanwhile must not be started again.
    call.setAutoStartService(false);
    return bus.call(call, QDBus::Block, answerTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool RunningCopy::activate(QDBusConnection bus)
{
    return callRunningCopy(bus, QStringLiteral("Activate"), {QVariantMap()});
}

} // namespace ww
