#include "app/program/HotkeyCorrectionGraph.h"

#include "core/async/Spawn.h"

#include <QPointer>

namespace ww {

namespace {

constexpr std::chrono::seconds launchCheckDelay{1};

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

HotkeyCorrectionGraph::HotkeyCorrectionGraph(const Localizer &localizer, CorrectionGraphServices services,
                                             CorrectionGraphHooks hooks)
    : services_(std::move(services)), hooks_(std::move(hooks)),
      hotkeys_(*services_.shortcuts), registrar_(*services_.shortcuts, correctSelectionShortcut())
{
    const IndicatorStrings strings(localizer);
    indicator_ = std::make_shared<IndicatorPanel>(strings, services_.caretBounds, services_.scheduler,
                                                  services_.indicatorWithoutText);
    indicator_->desktopComposites = services_.desktopComposites;
    CoordinatorDependencies deps = services_.deps;
    deps.indicator = indicator_;
    deps.strings = strings;
    coordinator_ = std::make_unique<HotkeyCoordinator>(std::move(deps));
    connectIndicator();
    hotkeys_.start(correctSelectionShortcut(), [coordinator = QPointer<HotkeyCoordinator>(coordinator_.get())] {
        spawn([coordinator](CancellationToken cancel) { return correctSelection(coordinator, std::move(cancel)); });
    });
    monitor_ = std::make_unique<HotkeyRegistrationMonitor>(registrar_, *services_.deps.logger, *services_.events,
                                                           launchCheckDelay, [this] { reportShortcutUnavailable(); });
}

HotkeyCorrectionGraph::~HotkeyCorrectionGraph() = default;

void HotkeyCorrectionGraph::connectIndicator()
{
    const QPointer<HotkeyCoordinator> coordinator(coordinator_.get());
    indicator_->onUndo = [coordinator] { spawn([coordinator] { return undoLastCorrection(coordinator); }); };
    indicator_->onReview = [coordinator, show = hooks_.showMainWindow] {
        show(coordinator ? coordinator->lastReview() : std::nullopt);
    };
    indicator_->onAction = hooks_.performIndicatorAction;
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
    if (!localizer)
        return;
    indicator_->show(Indicator::Failed{IndicatorStrings(*localizer).shortcutUnavailable, IndicatorAction::openSettings},
                     services_.deps.settings->indicatorStyle());
}

} // namespace ww
