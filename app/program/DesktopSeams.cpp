/*
 * Assembles the Linux implementations of the delegate's needs into one AppDelegate::Seams value.
 * The window services are gathered first and passed to addWindowBuilders, beside the seams set
 * directly here. The activity keeper, the logger and the data directory are settled while the
 * value is built; the lambdas do their work only when called, and several then take the delegate's
 * own settings, logger or localizer. The session type decides which global-shortcut package is
 * made, and the shortcut recorder later adapts to that same package. The heap threshold and the
 * program's identity are process-wide and do not depend on the seams.
 */
#include "app/program/DesktopSeams.h"

#include "app/flow/hotkey/OtherInstanceMonitor.h"
#include "app/flow/ondevice/SystemOnDeviceAvailability.h"
#include "app/program/CorrectionGraphBuilder.h"
#include "app/settings/view/SystemSavePanel.h"
#include "app/shell/windows/WindowBuilders.h"
#include "core/providers/HttpExchange.h"
#include "core/storage/Storage.h"
#include "platform/linux/activity/ProcessActivityHost.h"
#include "platform/linux/atspi/SystemAccessibilityTrust.h"
#include "platform/linux/dbus/ServicesBus.h"
#include "platform/linux/journal/SystemHotkeyLogger.h"
#include "platform/linux/secret/SystemKeychain.h"
#include "platform/linux/portal/DBusGlobalShortcutsPortal.h"
#include "platform/linux/session/DisplaySession.h"
#include "platform/linux/shortcut/ShortcutRecorder.h"
#include "platform/linux/shortcut/WaylandGlobalShortcuts.h"
#include "platform/linux/shortcut/X11GlobalShortcuts.h"
#include "platform/linux/updates/StandardUpdaterController.h"
#include "platform/linux/x11/ProcessInstances.h"
#include "platform/linux/x11/X11Clipboard.h"
#include "platform/linux/xdg/SystemLaunchAtLogin.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <malloc.h>

namespace ww {

namespace {

// The other running copies of this program, by its executable's name among the user's processes.
class RunningCopies final : public OtherInstanceChecking {
public:
    // Qt returns the process id as 64 bits; the monitor is given 32, which holds every Linux
    // process id.
    explicit RunningCopies(HotkeyLogging &logger)
        : monitor_(ownProgramId(), static_cast<qint32>(QCoreApplication::applicationPid()), logger,
                   &runningProcessIdentifiers)
    {
    }
    bool check() override { return monitor_.check(); }

private:
    OtherInstanceMonitor monitor_;
};

// The `make_shared` lambdas build a new object on each call, so callers that are to share one must
// keep and pass on the pointer they got.
WindowServices desktopWindowServices()
{
    WindowServices services;
    services.keychain = [] { return std::make_shared<SystemKeychain>(); };
    services.onDevice = [] { return std::make_shared<SystemOnDeviceAvailability>(); };
    services.clipboard = [] { return std::make_shared<X11Clipboard>(); };
    // Evaluated here and stored as a value, unlike the factories around it: a later change to
    // whatever the path depends on does not reach these services.
    services.dataDirectory = FileStorage::defaultDirectory();
    services.launchAtLogin = [] { return std::make_shared<SystemLaunchAtLogin>(); };
    services.savePanel = [](std::function<QString()> fileTypeName) {
        return std::make_shared<SystemSavePanel>(std::move(fileTypeName));
    };
    services.accessibilityTrust = [] { return std::make_shared<SystemAccessibilityTrust>(); };
    services.openAccessibilitySettings = [] { openAccessibilitySettings(); };
    // The recorder is a plain `new` with `parent` passed on, and comes back as a bare QWidget so
    // that the windows need not know its type; restringShortcutRecorder casts it back.
    services.makeShortcutRecorder = [](GlobalShortcuts &package, QWidget *parent, const Localizer &localizer) -> QWidget * {
        // In a Wayland session the package is the portal's as well.
        auto *wayland = dynamic_cast<WaylandGlobalShortcuts *>(&package);
        // `wayland` is null when the package is of another kind, such as X11GlobalShortcuts, and
        // the recorder then has only the general interface to work with.
        return new ShortcutRecorder(package, correctSelectionShortcut(), ShortcutRecorderStrings::from(localizer), wayland,
                                    &localizer, parent);
    };
    services.restringShortcutRecorder = [](QWidget *recorder, const Localizer &localizer) {
        // A null widget or one of another class gives a null cast and is left as it is.
        if (auto *control = qobject_cast<ShortcutRecorder *>(recorder))
            control->setStrings(ShortcutRecorderStrings::from(localizer), &localizer);
    };
    return services;
}

} // namespace

AppDelegate::Seams desktopSeams()
{
    AppDelegate::Seams seams;
    seams.activity = std::make_shared<ActivityKeeper>(std::make_shared<ProcessActivityHost>());
    // Runs with a live delegate, since the controller works on the delegate's settings and words
    // its texts in the delegate's language.
    seams.makeUpdaterController = [](AppDelegate &delegate) -> std::unique_ptr<UpdaterController> {
        StandardUpdaterController::Setup setup;
        setup.session = sharedNetworkSession();
        // Only the leading numeric parts are read: "1.4.2-beta" would become 1.4.2, so two builds
        // that differ in the suffix alone compare as equal.
        setup.current = QVersionNumber::fromString(QStringLiteral(WORDWARDEN_VERSION));
        // Handed over by address: the delegate's settings must stay in place for as long as the
        // controller uses them.
        setup.settings = &delegate.settings().defaults();
        // Asked anew at each call, so a language change shows in the next text. The delegate is
        // held weakly; once it is gone the system's languages stand in.
        setup.texts = [owner = QPointer<AppDelegate>(&delegate)] {
            return owner ? owner->localizer() : Localizer(QStringLiteral("system"), Localizer::systemPreferredLanguages());
        };
        return std::make_unique<StandardUpdaterController>(std::move(setup));
    };
    seams.logger = std::make_shared<SystemHotkeyLogger>();
    seams.makeGlobalShortcuts = [](QSettings &settings) -> std::unique_ptr<GlobalShortcuts> {
        // In a Wayland session the grab reaches XWayland windows only; the portal, where the
        // desktop has it, reaches every window.
        if (currentDisplaySession() == DisplaySession::wayland)
            return std::make_unique<WaylandGlobalShortcuts>(settings, std::make_unique<DBusGlobalShortcutsPortal>());
        // Taken for every session not reported as Wayland, not only for one known to be X11.
        return std::make_unique<X11GlobalShortcuts>(settings);
    };
    // Uses the logger the delegate holds at the time of the call, not the `seams.logger` set
    // above.
    seams.makeOtherInstances = [](AppDelegate &delegate) { return std::make_unique<RunningCopies>(delegate.logger()); };
    seams.registerServices = [](CorrectionServiceProvider &provider, std::function<void()> reopen,
                                std::function<void()> correctSelection) {
        return ServicesBus::registerProvider(provider, std::move(reopen), std::move(correctSelection));
    };
    addWindowBuilders(seams, desktopWindowServices());
    seams.buildCorrectionGraph = [](AppDelegate &delegate) { return buildCorrectionGraph(delegate); };
    return seams;
}

// The threshold is 128 * 1024 = 131072 bytes. A 200 KiB request that no free heap chunk can serve
// gets a mapping of its own, which goes back to the system on free; a 100 KiB one comes from the
// heap. Blocks already allocated keep their place, so this belongs early in the program's start.
void keepHeapCompact()
{
    // A fixed threshold: glibc's own rises to the largest block freed, and such blocks then stay in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void identifyProgram()
{
    // QStandardPaths builds its application-specific directories from this name, so changing it
    // moves every path derived that way.
    QApplication::setApplicationName(QStringLiteral("Wordwarden"));
    QApplication::setApplicationVersion(QStringLiteral(WORDWARDEN_VERSION));
    // Given without the ".desktop" suffix, as Qt expects. It must match the installed desktop
    // file's name, by which a Wayland desktop finds the window's entry and icon.
    QApplication::setDesktopFileName(QStringLiteral("org.wordwarden.Wordwarden"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.wordwarden.Wordwarden.svg")));
}

} // namespace ww
