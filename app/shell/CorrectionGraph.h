#pragma once

#include "app/hotkey/indicator/IndicatorState.h"
#include "app/services/correction/CorrectionRun.h"
#include "app/services/localization/Localizer.h"
#include "core/correction/Enumerations.h"
#include "core/review/Review.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace ww {

// The application shell's side of the indicator's buttons, as AppShell::correctionGraphHooks() gives
// them. Each holds the shell weakly and does nothing once it is gone.
struct CorrectionGraphHooks {
    // The editor window with the last review and the facts of its run.
    std::function<void(const std::optional<CorrectionReview> &, const std::optional<CorrectionRun> &)> showEditorWindow =
        [](const std::optional<CorrectionReview> &, const std::optional<CorrectionRun> &) {};
    std::function<void(IndicatorAction)> performIndicatorAction = [](IndicatorAction) {};
    // The shell's current interface language; none once the shell is gone.
    std::function<std::optional<Localizer>()> localizer = [] { return std::optional<Localizer>(); };
};

// The hotkey correction graph as the application shell keeps it: the coordinator with the
// indicator panel, the selection and paste services, the hotkey listener and the registration
// monitor, built once at launch by the program and handed to the shell's launch sequence.
class CorrectionGraph {
public:
    virtual ~CorrectionGraph() = default;

    // HotkeyCoordinator::handleService(text, style): the Services entry of the flow.
    virtual QCoro::Task<> handleService(QString text, WritingStyle style) = 0;
    // Whether a correction (or an undo) runs now, so that a request would be turned away.
    virtual bool isBusy() const = 0;
    // The indicator panel's and the coordinator's texts for a new app language, in that order.
    virtual void applyLanguage(const Localizer &localizer) = 0;
    // The hotkey-registration monitor's start, after the Services provider was registered.
    virtual void startRegistrationMonitor() = 0;
    // At the program's end, before the loop's last turns: the indicator goes, so that its pending
    // dismissal ends on those turns instead of being left waiting at exit.
    virtual void closeForExit() {}
};

} // namespace ww
