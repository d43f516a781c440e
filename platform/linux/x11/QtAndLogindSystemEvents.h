#pragma once

#include "app/ports/SystemEvents.h"

#include <QDBusConnection>

class QMenu;
class QScreen;

namespace ww {

// The desktop's moments after which the shortcut may need registering again: a menu of this
// program closed (drawn by Qt or by the desktop), a screen was added, removed or changed, and the computer woke (logind's
// PrepareForSleep(false) on `bus`, by default the system bus; without one there is no wake).
class QtAndLogindSystemEvents final : public SystemEvents {
    Q_OBJECT

public:
    explicit QtAndLogindSystemEvents(QDBusConnection bus = QDBusConnection::systemBus(), QObject *parent = nullptr);

    bool followsWake() const { return followsWake_; }

private slots:
    void prepareForSleep(bool sleeping);

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void followScreen(QScreen *screen);
    void followMenu(QMenu *menu);

    bool followsWake_ = false;
};

} // namespace ww
