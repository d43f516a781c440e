#include "app/program/DesktopSeams.h"

#include "app/program/CorrectionGraphBuilder.h"
#include "core/providers/HttpExchange.h"
#include "platform/linux/activity/ProcessActivityHost.h"
#include "platform/linux/dbus/ServicesBus.h"
#include "platform/linux/updates/StandardUpdaterController.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>

namespace ww {

AppDelegate::Seams desktopSeams()
{
    AppDelegate::Seams seams;
    seams.activity = std::make_shared<ActivityKeeper>(std::make_shared<ProcessActivityHost>());
    seams.makeUpdaterController = [](AppDelegate &delegate) -> std::unique_ptr<UpdaterController> {
        StandardUpdaterController::Setup setup;
        setup.session = sharedNetworkSession();
        setup.current = QVersionNumber::fromString(QStringLiteral(WORDWARDEN_VERSION));
        setup.settings = &delegate.settings().defaults();
        setup.texts = [owner = QPointer<AppDelegate>(&delegate)] {
            return owner ? owner->localizer() : Localizer(QStringLiteral("system"), Localizer::systemPreferredLanguages());
        };
        return std::make_unique<StandardUpdaterController>(std::move(setup));
    };
    seams.registerServices = [](CorrectionServiceProvider &provider) { return ServicesBus::registerProvider(provider); };
    seams.buildCorrectionGraph = [](AppDelegate &delegate) { return buildCorrectionGraph(delegate); };
    // Wired as each part lands: the hotkey correction graph (buildCorrectionGraph), the global
    // shortcut's display text (currentShortcutText), the other-instance monitor (makeOtherInstances),
    // the editor, settings and help windows (make…WindowController) and the setup check (setupCheck).
    return seams;
}

void identifyProgram()
{
    QApplication::setApplicationName(QStringLiteral("Wordwarden"));
    QApplication::setApplicationVersion(QStringLiteral(WORDWARDEN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.wordwarden.Wordwarden"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.wordwarden.Wordwarden.svg")));
}

} // namespace ww
