#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace ww {

// The program as the desktop's launcher reaches it while it runs: org.freedesktop.Application on
// the program's object on the session bus. Launching the program again from the desktop (its
// desktop file is D-Bus activatable) is the user opening it again: it shows the editor window
// rather than starting a second copy.
class ApplicationActivation final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    // Lives as long as `object`, its parent.
    ApplicationActivation(QObject *object, std::function<void()> reopen);

public slots:
    void Activate(const QVariantMap &platformData);
    // The program opens no files: opening it with some is opening it again.
    void Open(const QStringList &uris, const QVariantMap &platformData);
    // The program declares no actions.
    void ActivateAction(const QString &name, const QVariantList &parameter, const QVariantMap &platformData);

private:
    std::function<void()> reopen_;
};

} // namespace ww
