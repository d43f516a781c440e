/*
 * Translates Qt's application and screen notifications, and logind's sleep signal, into the
 * signals of `SystemEvents`. The constructor makes the lasting connections; afterwards the
 * handlers only forward, and the event filter watches without consuming.
 */
#include "platform/linux/x11/DesktopSystemEvents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace ww {

DesktopSystemEvents::DesktopSystemEvents(QDBusConnection bus, QObject *parent) : SystemEvents(parent)
{
    QCoreApplication::instance()->installEventFilter(this);

    // Screens present at the start raise no `screenAdded`, so their geometry is followed from
    // here.
    for (QScreen *screen : QGuiApplication::screens())
        followScreen(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        followScreen(screen);
        emit screenChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &SystemEvents::screenChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &SystemEvents::screenChanged);

    // False when the bus is not connected or the subscription fails; the other signals work
    // regardless.
    followsWake_ = bus.isConnected()
                   && bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                  QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                                  SLOT(prepareForSleep(bool)));
}

void DesktopSystemEvents::followScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &SystemEvents::screenChanged);
}

void DesktopSystemEvents::prepareForSleep(bool sleeping)
{
    // logind sends true before the sleep and false after it.
    if (!sleeping)
        emit woke();
}

bool DesktopSystemEvents::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && qobject_cast<QMenu *>(watched))
        emit menuClosed();
    return false;
}

} // namespace ww
