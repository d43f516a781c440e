#pragma once

#include "app/ports/CorrectionServiceProvider.h"
#include "app/ports/ServicesRegistration.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>

#include <functional>

namespace ww {

// The program's object on the session bus, /org/wordwarden/Wordwarden under the name
// org.wordwarden.Wordwarden: the Services provider as Correct(s text, s userData) of the interface
// org.wordwarden.Wordwarden.Services (a style the provider does not know, or a request turned away
// because a correction runs, comes back as an error reply), and the desktop's way of opening the running program again, org.freedesktop.Application.
class ServicesBus final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.wordwarden.Wordwarden.Services")
public:
    static inline const QString serviceName = QStringLiteral("org.wordwarden.Wordwarden");
    static inline const QString objectPath = QStringLiteral("/org/wordwarden/Wordwarden");
    static inline const QString unknownStyleError = QStringLiteral("org.wordwarden.Wordwarden.Error.UnknownWritingStyle");
    static inline const QString busyError = QStringLiteral("org.wordwarden.Wordwarden.Error.Busy");

    // Lives as long as `provider`, its parent.
    explicit ServicesBus(CorrectionServiceProvider &provider);

    // Asks for the program's name, at the start of the process: of two starts at once only one gets
    // it, and the other hands over to it. When a copy holds it, this one waits in line for it. Until
    // registerProvider, opening the program again and the command's first correction are kept and
    // done once the provider is registered; a further correction meanwhile is answered busy. No
    // message this connection receives, however large, stops it from reading.
    static ServicesRegistration claimName(QDBusConnection bus = QDBusConnection::sessionBus());

    // Exports the object and asks for the name (claimed already or not); `reopen` is what opening the program again does,
    // `correctSelection` what the program's command --correct-selection does, answering whether the
    // correction will run (the command's call is answered busy when not). When another copy of
    // the program holds the name, this one waits in line and takes it over once that copy ends.
    static ServicesRegistration registerProvider(CorrectionServiceProvider &provider, std::function<void()> reopen,
                                                 std::function<bool()> correctSelection,
                                                 QDBusConnection bus = QDBusConnection::sessionBus());

public slots:
    Q_SCRIPTABLE void Correct(const QString &text, const QString &userData);

private:
    CorrectionServiceProvider &provider_;
};

} // namespace ww
