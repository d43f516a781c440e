#include "platform/linux/dbus/ServicesBus.h"

#include "platform/linux/dbus/ApplicationActivation.h"
#include "platform/linux/dbus/ReceivedMessages.h"

#include <QDBusConnectionInterface>
#include <QMetaObject>

#include <memory>
#include <utility>

namespace ww {

ServicesBus::ServicesBus(CorrectionServiceProvider &provider) : QObject(&provider), provider_(provider) {}

void ServicesBus::Correct(const QString &text, const QString &userData)
{
    const std::optional<CorrectionServiceProvider::Refusal> refusal = provider_.correct(text, userData);
    if (refusal && calledFromDBus()) {
        sendErrorReply(refusal->reason == CorrectionServiceProvider::Refusal::Reason::busy ? busyError : unknownStyleError,
                       refusal->message);
    }
}

namespace {

// What the desktop asked of the program while it still launched, done once it has: the launcher
// opening it again, the command's correction. Main thread.
struct EarlyActivation {
    std::unique_ptr<QObject> object;
    bool reopen = false;
    bool correctSelection = false;
};

EarlyActivation &earlyActivation()
{
    static EarlyActivation early;
    return early;
}

ServicesRegistration requestName(QDBusConnection &bus)
{
    receiveMessagesOfAnySize(bus);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        ServicesBus::serviceName, QDBusConnectionInterface::QueueService, QDBusConnectionInterface::DontAllowReplacement);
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

} // namespace

ServicesRegistration ServicesBus::claimName(QDBusConnection bus)
{
    if (!bus.isConnected() || !bus.interface())
        return ServicesRegistration::busUnavailable;
    // The name leads callers here before the launch has made the object: one stands in until then.
    EarlyActivation &early = earlyActivation();
    if (!early.object) {
        early.object = std::make_unique<QObject>();
        // Of the corrections asked for meanwhile only the first would run: the others are busy.
        new ApplicationActivation(early.object.get(), bus, [] { earlyActivation().reopen = true; },
                                  [] { return !std::exchange(earlyActivation().correctSelection, true); });
        bus.registerObject(objectPath, early.object.get(), QDBusConnection::ExportAdaptors);
    }
    return requestName(bus);
}

ServicesRegistration ServicesBus::registerProvider(CorrectionServiceProvider &provider, std::function<void()> reopen,
                                                   std::function<bool()> correctSelection, QDBusConnection bus)
{
    if (!bus.isConnected() || !bus.interface())
        return ServicesRegistration::busUnavailable;
    EarlyActivation &early = earlyActivation();
    if (early.object) {
        bus.unregisterObject(objectPath);
        early.object.reset();
        // After the launch that builds the object, as the requests would have come.
        if (std::exchange(early.correctSelection, false))
            QMetaObject::invokeMethod(&provider, [correctSelection] { (void)correctSelection(); }, Qt::QueuedConnection);
        if (std::exchange(early.reopen, false))
            QMetaObject::invokeMethod(&provider, reopen, Qt::QueuedConnection);
    }
    auto *object = new ServicesBus(provider);
    new ApplicationActivation(object, bus, std::move(reopen), std::move(correctSelection));
    if (!bus.registerObject(objectPath, object, QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAdaptors)) {
        delete object;
        return ServicesRegistration::busUnavailable;
    }
    // Asking again for a name held already, or waited for, answers the same.
    return requestName(bus);
}

} // namespace ww
