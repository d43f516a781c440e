#pragma once

#include "app/shell/CorrectionServiceProvider.h"
#include "app/shell/ServicesRegistration.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>

namespace ww {

// The Services provider on the session bus: Correct(s text, s userData) on the object
// /org/wordwarden/Wordwarden, interface org.wordwarden.Wordwarden.Services, under the name
// org.wordwarden.Wordwarden. A style the provider does not know comes back as an error reply.
class ServicesBus final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.wordwarden.Wordwarden.Services")
public:
    static inline const QString serviceName = QStringLiteral("org.wordwarden.Wordwarden");
    static inline const QString objectPath = QStringLiteral("/org/wordwarden/Wordwarden");
    static inline const QString unknownStyleError = QStringLiteral("org.wordwarden.Wordwarden.Error.UnknownWritingStyle");

    // Lives as long as `provider`, its parent.
    explicit ServicesBus(CorrectionServiceProvider &provider);

    // Exports the object and asks for the name. When another copy of the program holds the name,
    // this one waits in line and takes it over once that copy ends.
    static ServicesRegistration registerProvider(CorrectionServiceProvider &provider,
                                                 QDBusConnection bus = QDBusConnection::sessionBus());

public slots:
    Q_SCRIPTABLE void Correct(const QString &text, const QString &userData);

private:
    CorrectionServiceProvider &provider_;
};

} // namespace ww
