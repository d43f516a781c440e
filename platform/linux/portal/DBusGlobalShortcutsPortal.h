#pragma once

#include "platform/linux/portal/GlobalShortcutsPortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>

#include <chrono>

namespace ww {

// org.freedesktop.portal.GlobalShortcuts of org.freedesktop.portal.Desktop on the session bus. Each
// request listens for its Response before it is made, at the handle the portal will give it, and
// moves when the portal gives another. A request the portal leaves unanswered for `responseWait`
// (long enough for the user to choose in the portal's dialog) is closed and ends as `ended`. Main
// thread.
class DBusGlobalShortcutsPortal final : public QObject, public GlobalShortcutsPortal {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultResponseWait = std::chrono::minutes(2);

    explicit DBusGlobalShortcutsPortal(QDBusConnection bus = QDBusConnection::sessionBus(),
                                       std::chrono::milliseconds responseWait = defaultResponseWait, QObject *parent = nullptr);
    ~DBusGlobalShortcutsPortal() override;

    void queryVersion(std::function<void(std::optional<unsigned>)> done) override;
    void createSession(std::function<void(std::optional<QString>)> done) override;
    void bindShortcuts(const QString &session, const QList<PortalShortcut> &shortcuts,
                       std::function<void(PortalResponse, QList<BoundShortcut>)> done) override;
    void configureShortcuts(const QString &session) override;
    void closeSession(const QString &session) override;
    void listen(Events events) override;

private slots:
    void onActivated(const QDBusMessage &message);
    void onShortcutsChanged(const QDBusMessage &message);
    void onSessionClosed(const QDBusMessage &message);

private:
    class Request;
    // Calls `method` with `arguments`, the last of them the options, into which the handle token
    // goes; `done` gets the request's Response.
    void request(const QString &method, QVariantList arguments, std::function<void(PortalResponse, QVariantMap)> done);
    QString token(const QString &kind);

    QDBusConnection bus_;
    std::chrono::milliseconds responseWait_;
    Events events_;
    unsigned tokens_ = 0;
};

} // namespace ww
