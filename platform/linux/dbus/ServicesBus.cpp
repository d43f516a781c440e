#include "platform/linux/dbus/ServicesBus.h"

#include "platform/linux/dbus/ApplicationActivation.h"
#include "platform/linux/dbus/ReceivedMessages.h"

#include <QDBusConnectionInterface>

namespace ww {

ServicesBus::ServicesBus(CorrectionServiceProvider &provider) : QObject(&provider), provider_(provider) {}

void ServicesBus::Correct(const QString &text, const QString &userData)
{
    const std::optional<QString> error = provider_.correct(text, userData);
    if (error && calledFromDBus())
        sendErrorReply(unknownStyleError, *error);
}

ServicesRegistration ServicesBus::claimName(QDBusConnection bus)
{
    if (!bus.isConnected() || !bus.interface())
        return ServicesRegistration::busUnavailable;
    receiveMessagesOfAnySize(bus);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        serviceName, QDBusConnectionInterface::QueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return ServicesRegistration::busUnavailable;
    switch (reply.value()) {
    case QDBusConnectionInterface::ServiceRegistered:
        return ServicesRegistration::registered;
    case QDBusConnectionInterface::ServiceQueued:
        return ServicesRegistration::nameTaken;
    default:
        return ServicesRegistration::busUnavailable;
    }
}

ServicesRegistration ServicesBus::registerProvider(CorrectionServiceProvider &provider, std::function<void()> reopen,
                                                   std::function<void()> correctSelection, QDBusConnection bus)
{
    if (!bus.isConnected() || !bus.interface())
        return ServicesRegistration::busUnavailable;
    auto *object = new ServicesBus(provider);
    new ApplicationActivation(object, std::move(reopen), std::move(correctSelection));
    if (!bus.registerObject(objectPath, object, QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAdaptors)) {
        delete object;
        return ServicesRegistration::busUnavailable;
    }
    // Asking again for a name held already, or waited for, answers the same.
    return claimName(bus);
}

} // namespace ww
