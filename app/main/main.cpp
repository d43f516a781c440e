// The program's entry: the application with its delegate over this desktop's pieces.
#include "app/shell/WordwardenApp.h"
#include "core/providers/HttpExchange.h"
#include "platform/linux/activity/ProcessActivityHost.h"
#include "platform/linux/dbus/ServicesBus.h"
#include "platform/linux/updates/StandardUpdaterController.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>

using namespace ww;

namespace {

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
    // Wired as each part lands: the hotkey correction graph (buildCorrectionGraph), the global
    // shortcut's display text (currentShortcutText), the other-instance monitor (makeOtherInstances),
    // the editor, settings and help windows (make…WindowController) and the setup check (setupCheck).
    return seams;
}

} // namespace

int main(int argc, char **argv)
{
    // Global shortcuts, synthetic keys and the active window need X11 (XWayland under Wayland).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wordwarden"));
    QApplication::setApplicationVersion(QStringLiteral(WORDWARDEN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.wordwarden.Wordwarden"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.wordwarden.Wordwarden.svg")));

    WordwardenApp app(desktopSeams());
    return app.run();
}
