#pragma once

#include "app/hotkey/selection/SelectionReadResult.h"
#include "app/ports/TargetApp.h"
#include "core/async/Cancellation.h"

#include <QCoroTask>

#include <functional>
#include <optional>

namespace ww {

// Finds the frontmost application and reads the text selected in it.
class SelectionReading {
public:
    virtual ~SelectionReading() = default;
    virtual std::optional<TargetApp> frontmostApp() const = 0;
    // Never throws. `cancel` is looked at only before the clipboard is borrowed; once the copy
    // shortcut has been pressed, the wait and the restore of the user's clipboard always run.
    virtual QCoro::Task<SelectionReadResult> read(TargetApp app, CancellationToken cancel = {}) = 0;
    // Where the selection of the app's focused field stands (UTF-16): the undo's probe before a write-back.
    virtual std::optional<TextRange> selectedRange(const TargetApp &app) const = 0;
    // `told` runs when a target answered a copy after a read had given it up and found nothing
    // selected (the user's clipboard is back by then).
    virtual void whenCopyAnsweredLate(std::function<void()> told) { (void)told; }
};

} // namespace ww
