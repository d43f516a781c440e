#include "platform/linux/x11/QtAndLogindSystemEvents.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QScreen>

namespace ww {

QtAndLogindSystemEvents::QtAndLogindSystemEvents(QDBusConnection bus, QObject *parent) : SystemEvents(parent)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *menu = qobject_cast<QMenu *>(widget))
            followMenu(menu);
    }
    QCoreApplication::instance()->installEventFilter(this);

    for (QScreen *screen : QGuiApplication::screens())
        followScreen(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        followScreen(screen);
        emit screenChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &SystemEvents::screenChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &SystemEvents::screenChanged);

    followsWake_ = bus.isConnected()
                   && bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                  QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                                  SLOT(prepareForSleep(bool)));
}

void QtAndLogindSystemEvents::followScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &SystemEvents::screenChanged);
}

void QtAndLogindSystemEvents::followMenu(QMenu *menu)
{
    // Its close, not its widget's hiding: a menu the desktop draws itself (the tray's, through
    // StatusNotifierItem) is never shown as a widget, and says only that it is about to hide.
    connect(menu, &QMenu::aboutToHide, this, &SystemEvents::menuClosed, Qt::UniqueConnection);
}

void QtAndLogindSystemEvents::prepareForSleep(bool sleeping)
{
    if (!sleeping)
        emit woke();
}

bool QtAndLogindSystemEvents::eventFilter(QObject *watched, QEvent *event)
{
    // A menu made later is met when it gets its first items or is shown.
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::Show) {
        if (auto *menu = qobject_cast<QMenu *>(watched))
            followMenu(menu);
    }
    return false;
}

} // namespace ww
