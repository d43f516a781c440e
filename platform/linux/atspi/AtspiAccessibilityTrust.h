#pragma once

#include "app/ports/AccessibilityTrusting.h"

#include <QDBusServiceWatcher>
#include <QObject>

namespace ww {

// Trusted when the session's accessibility bus answers and accessibility is switched on
// (org.a11y.Status.IsEnabled). A yes is kept until the bus says IsEnabled changed or its launcher
// leaves the session bus; a no is asked afresh on every read, so switching it on shows at once.
class AtspiAccessibilityTrust : public QObject, public AccessibilityTrusting {
    Q_OBJECT
public:
    AtspiAccessibilityTrust();

    bool isTrusted() const override;

private slots:
    void statusChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    QDBusServiceWatcher launcher_;
    mutable bool trusted_ = false;
};

// What the setup window's and the indicator's "open the accessibility settings" does here: switches
// accessibility on for the session. False when the session bus refused.
bool openAccessibilitySettings();

} // namespace ww
