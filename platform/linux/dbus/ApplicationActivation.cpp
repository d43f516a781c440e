#include "platform/linux/dbus/ApplicationActivation.h"

namespace ww {

ApplicationActivation::ApplicationActivation(QObject *object, std::function<void()> reopen,
                                             std::function<void()> correctSelection)
    : QDBusAbstractAdaptor(object), reopen_(std::move(reopen)), correctSelection_(std::move(correctSelection))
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

void ApplicationActivation::ActivateAction(const QString &name, const QVariantList &, const QVariantMap &)
{
    if (name == correctSelectionAction)
        correctSelection_();
}

} // namespace ww
