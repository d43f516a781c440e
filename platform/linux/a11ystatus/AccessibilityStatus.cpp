/*
 * Reads and sets one accessibility property over the session bus. Both public functions check the
 * connection first, then block the calling thread in callStatus() until a reply or the timeout; no
 * answer is kept between calls.
 */
#include "platform/linux/a11ystatus/AccessibilityStatus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace ww {

namespace {

// A bus that does not answer within this must not hold the window's once-a-second poll.
constexpr int callTimeoutMs = 1000;

QDBusMessage callStatus(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"), method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, callTimeoutMs);
}

} // namespace

bool AccessibilityStatusTrust::isTrusted() const
{
    if (!QDBusConnection::sessionBus().isConnected())
        return false;
    const QDBusMessage reply = callStatus(QStringLiteral("Get"), {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled")});
    // Get returns its value inside a variant, so that is unwrapped before the bool is read. An
    // error, a timeout or an empty reply counts as no.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
           && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool switchOnAccessibility()
{
    if (!QDBusConnection::sessionBus().isConnected())
        return false;
    // Set expects a variant as its third argument; a bare bool would give the message another
    // signature.
    const QDBusMessage reply = callStatus(QStringLiteral("Set"), {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"),
                                                                  QVariant::fromValue(QDBusVariant(true))});
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace ww
