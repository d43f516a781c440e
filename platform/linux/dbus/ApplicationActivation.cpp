#include "platform/linux/dbus/ApplicationActivation.h"

namespace ww {

ApplicationActivation::ApplicationActivation(QObject *object, std::function<void()> reopen)
    : QDBusAbstractAdaptor(object), reopen_(std::move(reopen))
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

void ApplicationActivation::ActivateAction(const QString &, const QVariantList &, const QVariantMap &) {}

} // namespace ww
