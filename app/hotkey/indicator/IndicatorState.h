#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace ww {

// How a correction or an undo finished.
enum class DoneKind { replaced, copied, unchanged, restored };

// A button a failure may offer. `review` opens the last correction's review, as the card's Review does.
enum class IndicatorAction { openSettings, openSystemSettings, review };

namespace Indicator {
// A correction is running; both texts are ready for display.
struct Working {
    QString model;
    QString style;
    friend bool operator==(const Working &, const Working &) = default;
};
struct Done {
    DoneKind kind = DoneKind::replaced;
    std::int64_t durationMs = 0;
    std::int64_t edits = 0;
    bool canUndo = false;
    friend bool operator==(const Done &, const Done &) = default;
};
// A ready-to-show message and the button it offers, if any.
struct Failed {
    QString message;
    std::optional<IndicatorAction> action;
    friend bool operator==(const Failed &, const Failed &) = default;
};
} // namespace Indicator

// What the floating indicator shows.
using IndicatorState = std::variant<Indicator::Working, Indicator::Done, Indicator::Failed>;

} // namespace ww
