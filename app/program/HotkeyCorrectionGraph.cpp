/*
 * Wires the global shortcut, the indicator's buttons and the undo key to one HotkeyCoordinator. A
 * press is counted as waiting, then spawned as a task that takes itself off the count and enters
 * the coordinator; isBusy joins that count with the coordinator's own running state. Undo takes
 * one road from both the button and the key. Callbacks that can run late hold the coordinator
 * through a QPointer, because the panel and the spawned tasks may outlive the graph.
 */
#include "app/program/HotkeyCorrectionGraph.h"

#include "core/async/Spawn.h"

#include <QPointer>

namespace ww {

namespace {

constexpr std::chrono::seconds launchCheckDelay{1};

// Replaces whatever indicator `deps` carried, so the coordinator shows on the very panel whose
// buttons this graph connects.
CoordinatorDependencies showingOn(std::shared_ptr<IndicatorPanel> indicator, CoordinatorDependencies deps)
{
    deps.indicator = std::move(indicator);
    return deps;
}

// Each callback holds the coordinator weakly: once it is gone the task ends at once.
QCoro::Task<> correctSelection(QPointer<HotkeyCoordinator> coordinator, CancellationToken cancel)
{
    if (coordinator)
        co_await coordinator->handleHotkey(std::move(cancel));
}

QCoro::Task<> undoLastCorrection(QPointer<HotkeyCoordinator> coordinator)
{
    if (coordinator)
        co_await coordinator->undoLastCorrection();
}

} // namespace

// The initializers depend on the members' declaration order: `indicator_` takes the pointer before
// showingOn copies it, and `coordinator_` exists before the undo key's callback takes its address.
// The monitor comes last, as it needs the registrar and the coordinator's logger.
HotkeyCorrectionGraph::HotkeyCorrectionGraph(std::shared_ptr<IndicatorPanel> indicator, CoordinatorDependencies deps,
                                             GlobalShortcuts &shortcuts, SystemEvents &events, CorrectionGraphHooks hooks)
    : hooks_(std::move(hooks)), indicator_(std::move(indicator)),
      coordinator_(std::make_unique<HotkeyCoordinator>(showingOn(indicator_, std::move(deps)))), hotkeys_(shortcuts),
      undoKey_(shortcuts, [coordinator = QPointer<HotkeyCoordinator>(coordinator_.get())] {
          spawn([coordinator] { return undoLastCorrection(coordinator); });
      }),
      registrar_(shortcuts, correctSelectionShortcut())
{
    connectIndicator();
    hotkeys_.start(correctSelectionShortcut(), [coordinator = QPointer<HotkeyCoordinator>(coordinator_.get()), waiting = waitingPresses_] {
        // Counted before the spawn, so isBusy is already true between the press and the task's
        // first turn. Two quick presses give 2, and each task takes off its own 1.
        ++*waiting;
        spawn([coordinator, waiting](CancellationToken cancel) {
            // Taken off even when the coordinator is gone; the shared counter is still there for a
            // task that starts late.
            --*waiting;
            return correctSelection(coordinator, std::move(cancel));
        });
    });
    monitor_ = std::make_unique<HotkeyRegistrationMonitor>(registrar_, *coordinator_->deps().logger, events,
                                                           launchCheckDelay, [this] { reportShortcutUnavailable(); });
}

// Of the panel's callbacks only offerUndoKey captures `this`, so only it must be replaced; the
// others hold a weak coordinator or copies of the hooks. The replacement answers every offer with
// an empty string.
HotkeyCorrectionGraph::~HotkeyCorrectionGraph()
{
    // The panel is shared and may outlive the graph's undo key.
    indicator_->offerUndoKey = [](bool) { return QString(); };
}

void HotkeyCorrectionGraph::connectIndicator()
{
    const QPointer<HotkeyCoordinator> coordinator(coordinator_.get());
    indicator_->onUndo = [coordinator] { spawn([coordinator] { return undoLastCorrection(coordinator); }); };
    // The hook is copied into the callback, so Review still opens the editor window without the
    // coordinator, only with no review or run to show.
    indicator_->onReview = [coordinator, show = hooks_.showEditorWindow] {
        if (coordinator)
            show(coordinator->lastReview(), coordinator->lastRun());
        else
            show(std::nullopt, std::nullopt);
    };
    indicator_->onAction = hooks_.performIndicatorAction;
    indicator_->offerUndoKey = [this](bool offered) { return undoKey_.offer(offered); };
    // An undo is offered only while the indicator that reported the replacement still shows.
    indicator_->onDismiss = [coordinator] {
        if (coordinator)
            coordinator->deps().undo->forget();
    };
}

QCoro::Task<> HotkeyCorrectionGraph::handleService(QString text, WritingStyle style)
{
    return coordinator_->handleService(std::move(text), style);
}

void HotkeyCorrectionGraph::applyLanguage(const Localizer &localizer)
{
    // The panel and the coordinator are each given the texts, so a language change has to reach
    // both.
    indicator_->setStrings(IndicatorStrings(localizer));
    coordinator_->setStrings(IndicatorStrings(localizer));
}

void HotkeyCorrectionGraph::startRegistrationMonitor()
{
    monitor_->start();
}

void HotkeyCorrectionGraph::reportShortcutUnavailable()
{
    const std::optional<Localizer> localizer = hooks_.localizer();
    // Without a localizer there is no language to word the message in, so nothing is shown.
    if (!localizer)
        return;
    indicator_->show(Indicator::Failed{IndicatorStrings(*localizer).shortcutUnavailable, IndicatorAction::openSettings},
                     coordinator_->deps().settings->indicatorStyle());
}

} // namespace ww
