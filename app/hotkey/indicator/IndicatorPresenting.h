#pragma once

#include "app/hotkey/indicator/IndicatorState.h"
#include "app/services/settings/SettingsStore.h"

#include <optional>

namespace ww {

// The floating indicator as the correction flow sees it.
class IndicatorPresenting {
public:
    virtual ~IndicatorPresenting() = default;
    // What is showing now; absent when the indicator is closed.
    virtual const std::optional<IndicatorState> &state() const = 0;
    virtual void show(const IndicatorState &state, IndicatorStyle style) = 0;
    virtual void dismiss() = 0;
};

} // namespace ww
