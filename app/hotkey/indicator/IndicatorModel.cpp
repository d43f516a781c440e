/*
 * Keeps the shown state together with at most one pending dismissal. Showing replaces both,
 * holding drops the timer but keeps the state, and releasing starts a new timer if the state is a
 * result. The state is cleared only in dismiss, which then runs the callback.
 */
#include "app/hotkey/indicator/IndicatorModel.h"

#include <QPointer>

#include <algorithm>

#include <utility>

namespace ww {

using namespace std::chrono_literals;

std::optional<std::chrono::milliseconds> IndicatorModel::autoDismissDelay(const IndicatorState &state, IndicatorStyle style)
{
    if (std::holds_alternative<Indicator::Working>(state))
        return std::nullopt;
    if (const auto *failed = std::get_if<Indicator::Failed>(&state)) {
        // A message of two sentences is not read in 4 s, least of all in a language not one's own.
        const auto reading = 1000ms + 70ms * failed->message.size();
        // 100 characters give 1000 + 7000 = 8000 ms; 30 would give 3100, raised to 4000.
        return std::clamp<std::chrono::milliseconds>(reading, 4000ms, 12000ms);
    }
    if (style == IndicatorStyle::pill)
        return 1500ms;
    return 4000ms;
}

void IndicatorModel::cancelPending()
{
    if (pending_)
        pending_->cancel();
    pending_.reset();
}

void IndicatorModel::show(const IndicatorState &state, IndicatorStyle style)
{
    cancelPending();
    ++generation_;
    state_ = state;
    style_ = style;
    const std::optional<std::chrono::milliseconds> delay = autoDismissDelay(state, style);
    if (delay && !held_)
        scheduleDismissal(*delay);
}

void IndicatorModel::scheduleDismissal(std::chrono::milliseconds after)
{
    pending_ = scheduler_->schedule(after, [model = QPointer(this), generation = generation_] {
        if (model && model->generation_ == generation)
            model->dismiss();
    });
}

void IndicatorModel::hold()
{
    if (!state_)
        return;
    held_ = true;
    cancelPending();
}

void IndicatorModel::release()
{
    // Without a hold before it, a release leaves the running timer and its delay alone.
    if (!std::exchange(held_, false) || !state_)
        return;
    if (autoDismissDelay(*state_, style_))
        scheduleDismissal(lingerAfterHold);
}

void IndicatorModel::dismiss()
{
    cancelPending();
    held_ = false;
    if (!state_)
        return;
    // Cleared before the callback, so a dismiss made from inside it finds nothing showing and
    // returns.
    state_.reset();
    if (onDismiss)
        onDismiss();
}

} // namespace ww
