#pragma once

#include "app/hotkey/indicator/IndicatorScheduler.h"
#include "app/hotkey/indicator/IndicatorState.h"
#include "app/services/settings/SettingsStore.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ww {

// The state the indicator shows and its auto-dismiss timer. Main thread.
class IndicatorModel : public QObject {
    Q_OBJECT

public:
    explicit IndicatorModel(std::shared_ptr<IndicatorScheduler> scheduler) : scheduler_(std::move(scheduler)) {}
    ~IndicatorModel() override { cancelPending(); }

    const std::optional<IndicatorState> &state() const { return state_; }
    IndicatorStyle style() const { return style_; }

    // Called once each time a showing state is closed.
    std::function<void()> onDismiss;

    // Replaces what is showing; a result closes itself after its delay, a working state stays.
    void show(const IndicatorState &state, IndicatorStyle style);
    // Closes the indicator; does nothing (and calls nothing) when it is closed already.
    void dismiss();
    // The pointer or the keyboard is on the indicator: what shows stays while it is, a result that
    // replaces it too.
    void hold();
    // It left: a result closes lingerAfterHold later.
    void release();
    bool isHeld() const { return held_; }
    static constexpr std::chrono::milliseconds lingerAfterHold{3000};

    // None for a working state; 4 s for a card result, 1.5 s for a pill result; a failure as long as
    // its message takes to read (a second and 70 ms a character), at least 4 s and at most 12 s.
    static std::optional<std::chrono::milliseconds> autoDismissDelay(const IndicatorState &state, IndicatorStyle style);

private:
    void cancelPending();
    void scheduleDismissal(std::chrono::milliseconds after);

    std::optional<IndicatorState> state_;
    IndicatorStyle style_ = IndicatorStyle::pill;
    std::shared_ptr<IndicatorScheduler> scheduler_;
    std::unique_ptr<ScheduledWork> pending_;
    // Counts the shows, so a timer that fired too late for its state does nothing.
    std::int64_t generation_ = 0;
    bool held_ = false;
};

} // namespace ww
