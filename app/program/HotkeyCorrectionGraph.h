#pragma once

#include "app/flow/coordinator/HotkeyCoordinator.h"
#include "app/flow/hotkey/HotkeyRegistrationMonitor.h"
#include "app/flow/hotkey/HotkeyService.h"
#include "app/flow/indicator/view/IndicatorPanel.h"
#include "app/shell/CorrectionGraph.h"

#include <functional>
#include <memory>
#include <optional>

namespace ww {

// What the graph reaches the system through. `deps` is complete except for the indicator and its
// texts, which the graph makes; `platform` owns what the services hold by reference and outlives them.
struct CorrectionGraphServices {
    std::shared_ptr<void> platform;
    CoordinatorDependencies deps;
    IndicatorPanel::CaretBounds caretBounds;
    std::shared_ptr<IndicatorScheduler> scheduler;
    std::shared_ptr<GlobalShortcuts> shortcuts;
    std::shared_ptr<SystemEvents> events;
    IndicatorPanel::WithoutText indicatorWithoutText = IndicatorPanel::WithoutText::atPointer;
    std::function<bool()> desktopComposites = [] { return true; };
};

// The application delegate's side of the indicator's buttons. Each holds the delegate weakly and
// does nothing once it is gone.
struct CorrectionGraphHooks {
    std::function<void(const std::optional<CorrectionReview> &)> showMainWindow =
        [](const std::optional<CorrectionReview> &) {};
    std::function<void(IndicatorAction)> performIndicatorAction = [](IndicatorAction) {};
    // The delegate's current interface language; none once the delegate is gone.
    std::function<std::optional<Localizer>()> localizer = [] { return std::optional<Localizer>(); };
};

// The hotkey correction graph: the indicator panel and the coordinator over the services, the
// indicator's four buttons, the listener of the global shortcut and the registration monitor.
// Built once at launch; only texts change afterwards. Main thread.
class HotkeyCorrectionGraph final : public CorrectionGraph {
public:
    HotkeyCorrectionGraph(const Localizer &localizer, CorrectionGraphServices services, CorrectionGraphHooks hooks);
    ~HotkeyCorrectionGraph() override;

    QCoro::Task<> handleService(QString text, WritingStyle style) override;
    void applyLanguage(const Localizer &localizer) override;
    void startRegistrationMonitor() override;

    HotkeyCoordinator &coordinator() const { return *coordinator_; }
    IndicatorPanel &indicator() const { return *indicator_; }
    HotkeyRegistrationMonitor &registrationMonitor() const { return *monitor_; }

private:
    void connectIndicator();
    void reportShortcutUnavailable();

    CorrectionGraphServices services_;
    CorrectionGraphHooks hooks_;
    std::shared_ptr<IndicatorPanel> indicator_;
    std::unique_ptr<HotkeyCoordinator> coordinator_;
    HotkeyService hotkeys_;
    GlobalShortcutRegistrar registrar_;
    std::unique_ptr<HotkeyRegistrationMonitor> monitor_;
};

} // namespace ww
