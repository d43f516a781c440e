#pragma once

#include "app/hotkey/coordinator/HotkeyCoordinator.h"
#include "app/hotkey/registration/HotkeyRegistrationMonitor.h"
#include "app/hotkey/registration/HotkeyService.h"
#include "app/hotkey/registration/UndoShortcut.h"
#include "app/hotkey/indicator/view/IndicatorPanel.h"
#include "app/shell/CorrectionGraph.h"

#include <functional>
#include <memory>
#include <optional>

namespace ww {

// The hotkey correction graph: the coordinator over its complete dependencies, the indicator's four
// buttons, the listener of the global shortcut, the key that undoes while the card offers Undo and
// the registration monitor. Built once at launch;
// only texts change afterwards. Main thread.
class HotkeyCorrectionGraph final : public CorrectionGraph {
public:
    // The coordinator shows on `indicator`, whatever `deps` names; `shortcuts` and `events` outlive
    // the graph.
    HotkeyCorrectionGraph(std::shared_ptr<IndicatorPanel> indicator, CoordinatorDependencies deps,
                          GlobalShortcuts &shortcuts, SystemEvents &events, CorrectionGraphHooks hooks);
    ~HotkeyCorrectionGraph() override;

    QCoro::Task<> handleService(QString text, WritingStyle style) override;
    // Busy from the press on: the press's correction waits on the event loop to start.
    bool isBusy() const override { return coordinator_->isRunning() || *waitingPresses_ > 0; }
    void applyLanguage(const Localizer &localizer) override;
    void startRegistrationMonitor() override;

    HotkeyCoordinator &coordinator() const { return *coordinator_; }
    IndicatorPanel &indicator() const { return *indicator_; }
    HotkeyRegistrationMonitor &registrationMonitor() const { return *monitor_; }

private:
    void connectIndicator();
    void reportShortcutUnavailable();

    CorrectionGraphHooks hooks_;
    // Shared with the presses' tasks, which may start after the graph is gone.
    std::shared_ptr<int> waitingPresses_ = std::make_shared<int>(0);
    std::shared_ptr<IndicatorPanel> indicator_;
    std::unique_ptr<HotkeyCoordinator> coordinator_;
    HotkeyService hotkeys_;
    UndoShortcut undoKey_;
    GlobalShortcutRegistrar registrar_;
    std::unique_ptr<HotkeyRegistrationMonitor> monitor_;
};

} // namespace ww
