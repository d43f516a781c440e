#include "app/program/CorrectionGraphBuilder.h"

#include "app/flow/correction/LiveCorrectorFactory.h"
#include "app/flow/correction/SleepingDeadline.h"
#include "app/flow/indicator/TaskScheduler.h"
#include "app/flow/keys/KeychainStore.h"
#include "app/flow/ondevice/SystemOnDeviceAvailability.h"
#include "app/flow/selection/PasteService.h"
#include "app/flow/selection/SelectionService.h"
#include "app/flow/sounds/SoundService.h"
#include "platform/linux/atspi/ElectronApp.h"
#include "platform/linux/atspi/FocusTracker.h"
#include "platform/linux/atspi/SystemAccessibilityTrust.h"
#include "platform/linux/journal/SystemHotkeyLogger.h"
#include "platform/linux/secret/SystemKeychain.h"
#include "platform/linux/session/DisplaySession.h"
#include "platform/linux/shortcut/X11GlobalShortcuts.h"
#include "platform/linux/x11/CGKeyEventPoster.h"
#include "platform/linux/x11/ClipboardOnlyTarget.h"
#include "platform/linux/x11/Compositor.h"
#include "platform/linux/x11/DesktopSystemEvents.h"
#include "platform/linux/x11/UnicodeKeyboardLayout.h"
#include "platform/linux/x11/WorkspaceActivationTracker.h"
#include "platform/linux/x11/WorkspaceAppActivator.h"
#include "platform/linux/wayland/WaylandFrontmostProvider.h"
#include "platform/linux/x11/WorkspaceFrontmostProvider.h"
#include "platform/linux/x11/WaylandPrimarySelection.h"
#include "platform/linux/x11/X11Clipboard.h"
#include "core/storage/Storage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>

namespace ww {

namespace {

// What the services hold by reference. The selection and the paste service each have a layout
// resolver and a key poster of their own.
struct DesktopPlatform {
    explicit DesktopPlatform(qint32 ownPid) : activations(ownPid) {}

    FocusTracker focus;
    KeyboardLayoutResolver pasteKeys{UnicodeKeyboardLayout::loader()};
    KeyboardLayoutResolver copyKeys{UnicodeKeyboardLayout::loader()};
    WorkspaceActivationTracker activations;
    WorkspaceAppActivator activator;
    TaskSleeper resolverSleeper;
};

void performIndicatorAction(const QPointer<AppDelegate> &delegate, IndicatorAction action)
{
    switch (action) {
    case IndicatorAction::openSystemSettings:
        openAccessibilitySettings();
        return;
    case IndicatorAction::openSettings:
        if (delegate)
            delegate->showSettingsWindow();
        return;
    case IndicatorAction::review:
        return; // the panel opens the review itself
    }
}

} // namespace

CorrectionGraphServices desktopCorrectionServices(SettingsStore &settings, DesktopGraphOptions options)
{
    const auto ownPid = static_cast<qint32>(QCoreApplication::applicationPid());
    auto platform = std::make_shared<DesktopPlatform>(ownPid);
    DesktopPlatform *desktop = platform.get();
    // The settings store is the delegate's, which outlives the graph.
    const std::shared_ptr<SettingsStore> sharedSettings(std::shared_ptr<void>(), &settings);

    // In a Wayland session the X server sees only XWayland windows: the accessibility focus names
    // the others, which no simulated key reaches and whose coordinates are their window's own.
    const bool wayland = currentDisplaySession() == DisplaySession::wayland;
    std::shared_ptr<FrontmostAppProvider> frontmost = std::make_shared<WorkspaceFrontmostProvider>();
    std::function<bool(const TargetApp &)> inXWindow = [](const TargetApp &) { return true; };
    if (wayland) {
        auto sessionFrontmost = std::make_shared<WaylandFrontmostProvider>(
            [x = frontmost] { return x->frontmostApp(); }, [desktop] { return desktop->focus.activeApplication(); });
        inXWindow = [sessionFrontmost](const TargetApp &app) { return sessionFrontmost->isInXWaylandWindow(app); };
        frontmost = sessionFrontmost;
    }
    auto accessibility = std::make_shared<SystemAccessibility>(
        [desktop](const TargetApp &app) { return desktop->focus.focusedTextField(app.pid); },
        [desktop] { return desktop->focus.focusedApplicationPID(); }, &isElectronApp);
    auto inspector = std::make_shared<AXTextFieldInspector>(
        [desktop](std::int32_t pid) { return desktop->focus.focusedTextField(pid); });
    auto clipboard = std::make_shared<X11Clipboard>();
    const auto collaborators = [&](KeyboardLayoutResolver &keys) {
        SelectionCollaborators parts{frontmost, accessibility, clipboard, std::make_shared<CGKeyEventPoster>(keys),
                                     std::make_shared<TaskSleeper>(), ownPid};
        parts.keysReach = inXWindow;
        if (wayland)
            parts.primarySelection = &x11::waylandPrimarySelection;
        return parts;
    };
    auto paste = std::make_shared<PasteService>(collaborators(desktop->pasteKeys));
    auto selection = std::make_shared<SelectionService>(collaborators(desktop->copyKeys));
    auto sourceApp = std::make_shared<SourceAppResolver>(*frontmost, desktop->activations, desktop->activator,
                                                         desktop->resolverSleeper, ownPid);
    std::shared_ptr<CorrectorMaking> correctors = options.correctors;
    if (!correctors)
        correctors = std::make_shared<LiveCorrectorFactory>([sharedSettings] { return sharedSettings->appLanguage(); });
    const QString usageFolder = options.usageFolder.isEmpty() ? FileStorage::defaultDirectory() : options.usageFolder;

    auto caretBounds = [frontmost, inspector, inXWindow]() -> std::optional<QRectF> {
        const std::optional<TargetApp> app = frontmost->frontmostApp();
        return app && inXWindow(*app) ? inspector->selectedTextBounds(app->pid) : std::nullopt;
    };
    return CorrectionGraphServices{
        platform,
        CoordinatorDependencies{
            selection,
            sourceApp,
            paste,
            correctors,
            std::make_shared<KeychainStore>(std::make_shared<SystemKeychain>()),
            sharedSettings,
            nullptr, // the graph's indicator panel
            options.sound ? options.sound : std::make_shared<SoundService>(settings),
            std::make_shared<UsageStoreRecorder>(std::make_shared<UsageStore>(std::make_shared<FileStorage>(usageFolder))),
            clipboard,
            std::make_shared<CorrectionUndo>(inspector, frontmost, paste),
            [] { return SystemAccessibilityTrust().isTrusted(); },
            [] { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()); },
            IndicatorStrings(Localizer(QStringLiteral("en"), {})), // replaced by the graph's
            options.onDevice ? options.onDevice : std::make_shared<SystemOnDeviceAvailability>(),
            options.deadline ? options.deadline : std::make_shared<SleepingDeadline>(),
            options.logger ? options.logger : std::make_shared<SystemHotkeyLogger>(),
            &isClipboardOnlyTarget},
        std::move(caretBounds),
        std::make_shared<TaskScheduler>(),
        options.shortcuts ? options.shortcuts : std::make_shared<X11GlobalShortcuts>(settings.defaults()),
        std::make_shared<DesktopSystemEvents>(),
        wayland ? IndicatorPanel::WithoutText::atTopCentre : IndicatorPanel::WithoutText::atPointer,
        x11::compositingManagerRuns};
}

CorrectionGraphHooks delegateHooks(AppDelegate &delegate)
{
    const QPointer<AppDelegate> self(&delegate);
    CorrectionGraphHooks hooks;
    hooks.showMainWindow = [self](const std::optional<CorrectionReview> &review) {
        if (self)
            self->showMainWindow(review);
    };
    hooks.performIndicatorAction = [self](IndicatorAction action) { performIndicatorAction(self, action); };
    hooks.localizer = [self]() -> std::optional<Localizer> {
        if (!self)
            return std::nullopt;
        return self->localizer();
    };
    return hooks;
}

std::shared_ptr<CorrectionGraph> buildCorrectionGraph(AppDelegate &delegate, DesktopGraphOptions options)
{
    // One shortcut package and one logger in the program: the delegate's, which outlives its graph, so
    // the graph holds them without owning them.
    if (!options.shortcuts && delegate.globalShortcuts())
        options.shortcuts = std::shared_ptr<GlobalShortcuts>(delegate.globalShortcuts(), [](GlobalShortcuts *) {});
    if (!options.logger)
        options.logger = std::shared_ptr<HotkeyLogging>(&delegate.logger(), [](HotkeyLogging *) {});
    return std::make_shared<HotkeyCorrectionGraph>(
        delegate.localizer(), desktopCorrectionServices(delegate.settings(), std::move(options)), delegateHooks(delegate));
}

} // namespace ww
