/*
 * Turns the desktop's D-Bus calls into the two callbacks given at construction. Activate and Open
 * both run the reopen callback and ignore their arguments, while ActivateAction runs the
 * correction callback or answers the caller with an error through refuse. Its success sends
 * nothing explicitly, as QtDBus replies by itself when a slot returns.
 */
#include "platform/linux/dbus/ApplicationActivation.h"

#include "app/ports/CorrectionServiceProvider.h"
#include "platform/linux/dbus/ServicesBus.h"

#include <utility>

namespace ww {

ApplicationActivation::ApplicationActivation(QObject *object, QDBusConnection bus, std::function<void()> reopen,
                                             std::function<bool()> correctSelection)
    : QDBusAbstractAdaptor(object), bus_(std::move(bus)), reopen_(std::move(reopen)), correctSelection_(std::move(correctSelection))
{
}

void ApplicationActivation::Activate(const QVariantMap &)
{
    reopen_();
}

void ApplicationActivation::Open(const QStringList &, const QVariantMap &)
{
    reopen_();
}

void ApplicationActivation::ActivateAction(const QString &name, const QVariantList &, const QVariantMap &,
                                           const QDBusMessage &message)
{
    // Without a correction callback even the known name is answered as unknown, so the empty
    // function is not called.
    if (name != correctSelectionAction || !correctSelection_)
        refuse(message, unknownActionError, unknownActionMessage);
    else if (!correctSelection_())
        refuse(message, ServicesBus::busyError, CorrectionServiceProvider::busyMessage);
}

void ApplicationActivation::refuse(const QDBusMessage &message, const QString &error, const QString &text)
{
    // Only a method call can be answered; a default-constructed message, as from a direct C++
    // call, has another type.
    if (message.type() != QDBusMessage::MethodCallMessage)
        return;
    // In place of the empty reply QtDBus would send.
    message.setDelayedReply(true);
    bus_.send(message.createErrorReply(error, text));
}

} // namespace ww
