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
// rather than starting a second copy. Its one action, "correct-selection", is what a press of the
// global shortcut does: the way a desktop's own keyboard shortcut starts a correction.
class ApplicationActivation final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    // Lives as long as `object`, its parent.
    ApplicationActivation(QObject *object, std::function<void()> reopen, std::function<void()> correctSelection);

    static inline const QString correctSelectionAction = QStringLiteral("correct-selection");

public slots:
    void Activate(const QVariantMap &platformData);
    // The program opens no files: opening it with some is opening it again.
    void Open(const QStringList &uris, const QVariantMap &platformData);
    // Any other action name does nothing.
    void ActivateAction(const QString &name, const QVariantList &parameter, const QVariantMap &platformData);

private:
    std::function<void()> reopen_;
    std::function<void()> correctSelection_;
};

} // namespace ww
