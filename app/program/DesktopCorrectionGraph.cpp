#include "app/program/DesktopCorrectionGraph.h"

#include "app/hotkey/indicator/FrontmostCaret.h"
#include "app/hotkey/indicator/TaskScheduler.h"
#include "app/hotkey/selection/PasteService.h"
#include "app/hotkey/selection/SelectionService.h"
#include "app/services/correction/SleepingDeadline.h"
#include "app/services/settings/SettingsStore.h"
#include "platform/linux/atspi/AtspiAccessibilityTrust.h"
#include "platform/linux/session/DisplaySession.h"
#include "platform/linux/wayland/WaylandFrontmostProvider.h"
#include "platform/linux/x11/Compositor.h"
#include "platform/linux/x11/PrimarySelection.h"
#include "platform/linux/x11/TargetKeyReach.h"
#include "platform/linux/x11/X11FrontmostProvider.h"
#include "platform/linux/x11/XTestKeyEventPoster.h"

#include <QCoreApplication>

namespace ww {

namespace {

// The selection and the paste service each have a layout resolver and a key poster of their own.
SelectionCollaborators withKeys(SelectionCollaborators parts, KeyboardLayoutResolver &keys)
{
    parts.keyPoster = std::make_shared<XTestKeyEventPoster>(keys);
    parts.sleeper = std::make_shared<TaskSleeper>();
    return parts;
}

} // namespace

DesktopCorrectionGraph::DesktopCorrectionGraph(const ProgramAdapters &program, const Localizer &localizer,
                                               CorrectionGraphHooks hooks, std::shared_ptr<CorrectionDeadline> deadline)
    : ownPid_(static_cast<qint32>(QCoreApplication::applicationPid())), activations_(ownPid_)
{
    const IndicatorStrings strings(localizer);

    // In a Wayland session the X server sees only XWayland windows: the accessibility focus names
    // the others, which no simulated key reaches and whose coordinates are their window's own.
    const bool wayland = currentDisplaySession() == DisplaySession::wayland;
    std::shared_ptr<FrontmostAppProvider> frontmost = std::make_shared<X11FrontmostProvider>();
    if (wayland)
        frontmost = std::make_shared<WaylandFrontmostProvider>(frontmost, focus_);
    auto accessibility = std::make_shared<SystemAccessibility>(focus_, electronApps_, program.logger);
    auto inspector = std::make_shared<AXTextFieldInspector>(focus_);
    auto keyReach = std::make_shared<TargetKeyReach>(frontmost, focus_);
    SelectionCollaborators parts{frontmost, accessibility, program.clipboard, nullptr, nullptr, ownPid_};
    parts.keyReach = keyReach;
    parts.loans = program.loans;
    parts.primarySelection = std::make_shared<X11PrimarySelection>(frontmost);
    auto paste = std::make_shared<PasteService>(withKeys(parts, pasteKeys_));

    auto indicator = std::make_shared<IndicatorPanel>(
        strings, std::make_shared<FrontmostCaret>(frontmost, inspector), std::make_shared<TaskScheduler>(),
        wayland ? IndicatorPanel::WithoutText::atTopCentre : IndicatorPanel::WithoutText::atPointer);
    indicator->compositing = std::make_shared<X11Compositing>();

    auto selection = std::make_shared<SelectionService>(withKeys(parts, copyKeys_));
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
        .accessibilityTrust = std::make_shared<AtspiAccessibilityTrust>(),
        .keyReach = keyReach,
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
