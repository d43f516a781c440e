#pragma once

#include "app/hotkey/indicator/IndicatorState.h"

#include <functional>

namespace ww {

// What the indicator's buttons do; filled by the panel.
struct IndicatorActions {
    std::function<void()> undo = [] {};
    std::function<void()> review = [] {};
    std::function<void(IndicatorAction)> perform = [](IndicatorAction) {};
};

} // namespace ww
