#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace ww {

// The program as the desktop's launcher reaches it while it runs: org.freedesktop.Application on
// the program's object on the session bus. Launching the program again from the desktop (its
// desktop file is D-Bus activatable) is the user opening it again: it shows the editor window
// rather than starting a second copy. The one action, "correct-selection", is the global shortcut
// pressed: `wordwarden --correct-selection` sends it, so that a key the desktop's own keyboard
// settings bind to that command corrects where the program cannot hear the keys itself.
class ApplicationActivation final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    static inline const QString correctSelectionAction = QStringLiteral("correct-selection");
    static inline const QString unknownActionError = QStringLiteral("org.wordwarden.Wordwarden.Error.UnknownAction");
    static inline const QString unknownActionMessage = QStringLiteral("Unknown action");

    // Lives as long as `object`, its parent, exported on `bus`. `correctSelection` answers whether
    // the correction will run: false when one runs already (or one taken before is still to start).
    ApplicationActivation(QObject *object, QDBusConnection bus, std::function<void()> reopen,
                          std::function<bool()> correctSelection);

public slots:
    void Activate(const QVariantMap &platformData);
    // The program opens no files: opening it with some is opening it again.
    void Open(const QStringList &uris, const QVariantMap &platformData);
    // A call that did nothing is answered with an error: the busy error when the correction will not
    // run, the unknown-action error for any other name.
    // QtDBus gives an adaptor's slot no call context of its own: the call comes as the last argument.
    void ActivateAction(const QString &name, const QVariantList &parameter, const QVariantMap &platformData,
                        const QDBusMessage &message);

private:
    void refuse(const QDBusMessage &message, const QString &error, const QString &text);

    QDBusConnection bus_;
    std::function<void()> reopen_;
    std::function<bool()> correctSelection_;
};

} // namespace ww
