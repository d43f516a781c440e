/*
 * Tells whether accessibility is on and its bus has an address, keeping only a yes. isTrusted()
 * asks the session bus and fills trusted_; statusChanged() and the launcher watcher clear it, so
 * the next read asks again.
 */
#include "platform/linux/atspi/AtspiAccessibilityTrust.h"

#include "platform/linux/atspi/AtspiSession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace ww {

namespace {

const QString busService = QStringLiteral("org.a11y.Bus");
const QString busPath = QStringLiteral("/org/a11y/bus");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QString enabledProperty = QStringLiteral("IsEnabled");

QDBusMessage callBus(const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(busService, busPath, interface, method);
    message.setArguments(arguments);
    // Blocks the caller for at most this long. isTrusted() can make two calls in a row, so it may
    // wait twice that.
    return QDBusConnection::sessionBus().call(message, QDBus::Block,
                                              static_cast<int>(accessibilityCallTimeout.count()));
}

} // namespace

AtspiAccessibilityTrust::AtspiAccessibilityTrust()
    : launcher_(busService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForUnregistration)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The slot is found by this text at run time, so a change to the name or parameters of
    // statusChanged() must be made here too.
    bus.connect(busService, busPath, properties, QStringLiteral("PropertiesChanged"), this,
                SLOT(statusChanged(QString, QVariantMap, QStringList)));
    // A launcher that is gone can send no PropertiesChanged, so the kept yes has to be dropped
    // here.
    connect(&launcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] { trusted_ = false; });
}

void AtspiAccessibilityTrust::statusChanged(const QString &interface, const QVariantMap &changed,
                                            const QStringList &invalidated)
{
    // The signal may carry the new value or only name the property as invalidated, so both are
    // looked at. Even a change to true clears the yes, at the cost of one more query.
    if (interface == statusInterface && (changed.contains(enabledProperty) || invalidated.contains(enabledProperty)))
        trusted_ = false; // the next read asks
}

bool AtspiAccessibilityTrust::isTrusted() const
{
    if (trusted_)
        return true;
    if (!QDBusConnection::sessionBus().isConnected())
        return false;
    const QDBusMessage enabled = callBus(properties, QStringLiteral("Get"), {statusInterface, enabledProperty});
    // Switched off, failed or empty: the address is not asked for and trusted_ stays false.
    if (enabled.type() != QDBusMessage::ReplyMessage || enabled.arguments().isEmpty()
        || !enabled.arguments().constFirst().value<QDBusVariant>().variant().toBool())
        return false;
    const QDBusMessage address = callBus(QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"), {});
    // IsEnabled alone is not enough: an error or an empty address leaves the answer at no.
    trusted_ = address.type() == QDBusMessage::ReplyMessage && !address.arguments().isEmpty()
               && !address.arguments().constFirst().toString().isEmpty();
    return trusted_;
}

bool openAccessibilitySettings()
{
    if (!QDBusConnection::sessionBus().isConnected())
        return false;
    const QDBusMessage reply = callBus(properties, QStringLiteral("Set"),
                                       {statusInterface, enabledProperty, QVariant::fromValue(QDBusVariant(true))});
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace ww
