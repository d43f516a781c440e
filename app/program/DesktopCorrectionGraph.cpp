#include "app/program/DesktopCorrectionGraph.h"

#include "app/services/correction/SleepingDeadline.h"
#include "app/hotkey/indicator/TaskScheduler.h"
#include "app/hotkey/selection/PasteService.h"
#include "app/hotkey/selection/SelectionService.h"
#include "app/services/settings/SettingsStore.h"
#include "platform/linux/atspi/AtspiAccessibilityTrust.h"
#include "platform/linux/atspi/ElectronApp.h"
#include "platform/linux/session/DisplaySession.h"
#include "platform/linux/wayland/WaylandFrontmostProvider.h"
#include "platform/linux/x11/Compositor.h"
#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/TargetKeyReach.h"
#include "platform/linux/x11/PrimarySelection.h"
#include "platform/linux/x11/X11FrontmostProvider.h"
#include "platform/linux/x11/XTestKeyEventPoster.h"

#include <QCoreApplication>

namespace ww {

DesktopCorrectionGraph::DesktopCorrectionGraph(const ProgramAdapters &program, const Localizer &localizer,
                                               CorrectionGraphHooks hooks, std::shared_ptr<CorrectionDeadline> deadline)
    : ownPid_(static_cast<qint32>(QCoreApplication::applicationPid())), activations_(ownPid_)
{
    const IndicatorStrings strings(localizer);

    // In a Wayland session the X server sees only XWayland windows: the accessibility focus names
    // the others, which no simulated key reaches and whose coordinates are their window's own.
    const bool wayland = currentDisplaySession() == DisplaySession::wayland;
    std::shared_ptr<FrontmostAppProvider> frontmost = std::make_shared<X11FrontmostProvider>();
    std::function<bool(const TargetApp &)> inXWindow = [](const TargetApp &) { return true; };
    if (wayland) {
        auto sessionFrontmost = std::make_shared<WaylandFrontmostProvider>(
            [x = frontmost] { return x->frontmostApp(); }, [this] { return focus_.activeApplication(); });
        inXWindow = [sessionFrontmost](const TargetApp &app) { return sessionFrontmost->isInXWaylandWindow(app); };
        frontmost = sessionFrontmost;
    }
    auto accessibility = std::make_shared<SystemAccessibility>(
        [this](const TargetApp &app) { return focus_.focusedTextField(app.pid); },
        [this] { return x11::focusInFront(focus_.focusedApplicationPID()); }, &isElectronApp,
        [logger = program.logger](InPlaceRefusal reason) {
            if (logger)
                logger->log(HotkeyLog::InPlaceRefused{reason});
        });
    auto inspector = std::make_shared<AXTextFieldInspector>([this](std::int32_t pid) { return focus_.focusedTextField(pid); });
    const TargetKeyReach keyReach(inXWindow, [this](qint32 pid) { return focus_.focusIsInTerminal(pid); });
    // The selection and the paste service each have a layout resolver and a key poster of their own.
    const auto collaborators = [&](KeyboardLayoutResolver &keys) {
        SelectionCollaborators parts{frontmost, accessibility, program.clipboard, std::make_shared<XTestKeyEventPoster>(keys),
                                     std::make_shared<TaskSleeper>(), ownPid_};
        parts.keyReach = keyReach;
        parts.loans = program.loans;
        parts.primarySelection = &x11::targetPrimarySelection;
        // A native Wayland window's selection reaches the X server through the desktop's bridge.
        if (wayland)
            parts.primarySelection = [inXWindow](const TargetApp &app) {
                return inXWindow(app) ? x11::targetPrimarySelection(app) : x11::waylandPrimarySelection();
            };
        return parts;
    };
    auto paste = std::make_shared<PasteService>(collaborators(pasteKeys_));

    auto caretBounds = [frontmost, inspector, inXWindow]() -> std::optional<QRectF> {
        const std::optional<TargetApp> app = frontmost->frontmostApp();
        return app && inXWindow(*app) ? inspector->selectedTextBounds(app->pid) : std::nullopt;
    };
    auto indicator = std::make_shared<IndicatorPanel>(
        strings, std::move(caretBounds), std::make_shared<TaskScheduler>(),
        wayland ? IndicatorPanel::WithoutText::atTopCentre : IndicatorPanel::WithoutText::atPointer);
    indicator->desktopComposites = x11::compositingManagerRuns;

    auto selection = std::make_shared<SelectionService>(collaborators(copyKeys_));
    const LastActiveAppTracking &lastOther = wayland ? sessionActivations_ : static_cast<const LastActiveAppTracking &>(activations_);
    // A native window cannot be brought back (the compositor declines a raise it did not ask for):
    // remembered, it ends the Services road as unavailable instead of an older X window being raised.
    auto sourceApp = std::make_shared<SourceAppResolver>(*frontmost, lastOther, activator_, resolverSleeper_, ownPid_);
    CoordinatorDependencies deps{
        .job = program.job,
        .settings = program.settings,
        .deadline = deadline ? std::move(deadline) : std::make_shared<SleepingDeadline>(),
        .selection = selection,
        .sourceApp = sourceApp,
        .paste = paste,
        .undo = std::make_shared<CorrectionUndo>(inspector, frontmost, paste),
        .clipboard = program.clipboard,
        .isAccessibilityTrusted = [trust = std::make_shared<AtspiAccessibilityTrust>()] { return trust->isTrusted(); },
        .clipboardOnly = [keyReach](const TargetApp &app) { return keyReach(app) == KeyReach::terminal; },
        .sound = program.sound,
        .strings = strings,
        .logger = program.logger,
    };
    graph_ = std::make_unique<HotkeyCorrectionGraph>(std::move(indicator), std::move(deps), program.shortcuts, events_,
                                                     std::move(hooks));
}

DesktopCorrectionGraph::~DesktopCorrectionGraph() = default;

QCoro::Task<> DesktopCorrectionGraph::handleService(QString text, WritingStyle style)
{
    return graph_->handleService(std::move(text), style);
}

} // namespace ww
