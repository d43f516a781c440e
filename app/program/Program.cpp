#include "app/program/Program.h"

#include "app/hotkey/registration/OtherInstanceMonitor.h"
#include "app/settings/view/SystemSavePanel.h"
#include "app/shell/windows/ProgramWindows.h"
#include "app/settings/shortcut/ShortcutRecorder.h"
#include "app/updates/StandardUpdaterController.h"
#include "core/providers/HttpExchange.h"
#include "core/storage/Storage.h"
#include "platform/linux/atspi/AtspiAccessibilityTrust.h"
#include "platform/linux/dbus/ServicesBus.h"
#include "platform/linux/portal/DBusGlobalShortcutsPortal.h"
#include "platform/linux/session/DisplaySession.h"
#include "platform/linux/shortcut/WaylandGlobalShortcuts.h"
#include "platform/linux/shortcut/X11GlobalShortcuts.h"
#include "platform/linux/x11/ProcessInstances.h"
#include "platform/linux/xdg/XdgAutostartLaunchAtLogin.h"
#include "platform/linux/secret/SecretServiceKeychain.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QIcon>
#include <QPointer>
#include <malloc.h>

namespace ww {

namespace {

// The other running copies of this program, by its executable's name among the user's processes.
class RunningCopies final : public OtherInstanceChecking {
public:
    explicit RunningCopies(HotkeyLogging &logger)
        : monitor_(ownProgramId(), static_cast<qint32>(QCoreApplication::applicationPid()), logger,
                   &runningProcessIdentifiers)
    {
    }
    bool check() override { return monitor_.check(); }

private:
    OtherInstanceMonitor monitor_;
};

// In a Wayland session the grab reaches XWayland windows only; the portal, where the desktop has
// it, reaches every window.
std::unique_ptr<GlobalShortcuts> desktopGlobalShortcuts(QSettings &settings)
{
    if (currentDisplaySession() == DisplaySession::wayland)
        return std::make_unique<WaylandGlobalShortcuts>(settings, std::make_unique<DBusGlobalShortcutsPortal>());
    return std::make_unique<X11GlobalShortcuts>(settings);
}

// Our updater, asking the update feed and wording its dialog in the shell's language of the moment.
std::unique_ptr<AppUpdates> desktopUpdater(SettingsStore &settings, std::function<Localizer()> texts)
{
    StandardUpdaterController::Setup setup;
    setup.session = sharedNetworkSession();
    setup.current = QVersionNumber::fromString(QStringLiteral(WORDWARDEN_VERSION));
    setup.settings = &settings.defaults();
    setup.texts = std::move(texts);
    return std::make_unique<StandardUpdaterController>(std::move(setup));
}

WindowServices desktopWindowServices()
{
    WindowServices services;
    services.launchAtLogin = [] { return std::make_shared<XdgAutostartLaunchAtLogin>(); };
    services.savePanel = [](std::function<QString()> fileTypeName) {
        return std::make_shared<SystemSavePanel>(std::move(fileTypeName));
    };
    services.accessibilityTrust = [] { return std::make_shared<AtspiAccessibilityTrust>(); };
    services.openAccessibilitySettings = [] { openAccessibilitySettings(); };
    services.makeShortcutRecorder = [](GlobalShortcuts &package, QWidget *parent, const Localizer &localizer) -> QWidget * {
        return new ShortcutRecorder(package, correctSelectionShortcut(), ShortcutRecorderStrings::from(localizer), &localizer, parent);
    };
    services.restringShortcutRecorder = [](QWidget *recorder, const Localizer &localizer) {
        if (auto *control = qobject_cast<ShortcutRecorder *>(recorder))
            control->setStrings(ShortcutRecorderStrings::from(localizer), &localizer);
    };
    return services;
}

} // namespace

Program::Program(std::function<bool()> trayAvailable, std::shared_ptr<CorrectorMaking> correctors)
    : settings_(std::make_shared<SettingsStore>(SettingsStore::standardFilePath())),
      logger_(std::make_shared<JournalHotkeyLogger>()), clipboard_(std::make_shared<X11Clipboard>()),
      loans_(ClipboardLoans::make()),
      shortcuts_(desktopGlobalShortcuts(settings_->defaults())),
      services_(ProgramServices::Setup{.settings = settings_,
                                       .keychain = std::make_shared<SecretServiceKeychain>(),
                                       .clipboard = clipboard_,
                                       .dataDirectory = FileStorage::defaultDirectory(),
                                       .correctors = std::move(correctors)}),
      updates_(desktopUpdater(*settings_, [this] { return shell().localizer(); })),
      windows_(desktopWindowServices()),
      shell_(std::make_unique<AppShell>(AppShell::Parts{
          .settings = settings_,
          .logger = *logger_,
          .shortcuts = shortcuts_.get(),
          .updates = *updates_,
          .windows = programWindows(services_, windows_),
          .registerServices =
              [](CorrectionServiceProvider &provider, std::function<void()> reopen, std::function<bool()> correctSelection) {
                  return ServicesBus::registerProvider(provider, std::move(reopen), std::move(correctSelection));
              },
          .openAccessibilitySettings = [] { openAccessibilitySettings(); },
          .otherInstances = [logger = logger_] { return std::make_unique<RunningCopies>(*logger); },
          .trayAvailable = std::move(trayAvailable),
          .waylandSession = currentDisplaySession() == DisplaySession::wayland})),
      terminationSignals_(std::make_unique<TerminationSignals>(shellOperation(shell(), &AppShell::terminate)))
{
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &shell(), [this] { endCorrection(); });
}

void Program::scheduleLaunch()
{
    QTimer::singleShot(0, shell_.get(), [this] { launch(); });
}

void Program::launch()
{
    // The shortcut's road, then the shell's launch sequence, which gives it the interface language.
    shell_->launch(correctionGraph());
}

int Program::run()
{
    scheduleLaunch();
    const int code = QApplication::exec();
    // What the windows left running (a key read the editor began) is cancelled as they go and ends
    // on these last turns of the loop, not as a frame left behind at exit.
    shell_->closeWindowsForExit();
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    return code;
}

void Program::endCorrection()
{
    loans_->endProgram();
    // The roads' waits look at the end every 20 ms; a second is ample even on a loaded machine.
    QEventLoop roads;
    QTimer::singleShot(1000, &roads, &QEventLoop::quit);
    bool drained = false;
    loans_->whenDrained([&] {
        drained = true;
        roads.quit();
    });
    if (!drained)
        roads.exec();
    loans_->whenDrained(nullptr);
}

Program::~Program() = default;

std::shared_ptr<DesktopCorrectionGraph> Program::desktopCorrectionGraph(CorrectionGraphStandIns standIns)
{
    const ProgramAdapters adapters{
        .settings = settings_,
        .logger = standIns.logger ? std::move(standIns.logger) : logger_,
        .clipboard = clipboard_,
        .shortcuts = *shortcuts_,
        .job = services_.job,
        .sound = standIns.sound ? std::move(standIns.sound) : services_.sound,
        .loans = loans_,
    };
    return std::make_shared<DesktopCorrectionGraph>(adapters, shell_->localizer(), shell_->correctionGraphHooks(),
                                                    std::move(standIns.deadline));
}

void keepHeapCompact()
{
    // A fixed threshold: glibc's own rises to the largest block freed, and such blocks then stay in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void identifyProgram()
{
    QApplication::setApplicationName(QStringLiteral("Wordwarden"));
    QApplication::setApplicationVersion(QStringLiteral(WORDWARDEN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.wordwarden.Wordwarden"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.wordwarden.Wordwarden.svg")));
}

} // namespace ww
