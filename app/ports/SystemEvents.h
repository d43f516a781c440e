#pragma once

#include <QObject>

namespace ww {

// The moments after which a registration may have been lost.
class SystemEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void menuClosed();
    void screenChanged();
    void woke();
};

} // namespace ww
