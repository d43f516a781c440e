#pragma once

#include "app/flow/selection/SelectionCollaborators.h"
#include "app/flow/selection/SelectionReading.h"

namespace ww {

// Reads the selection of the frontmost application: through accessibility when the application
// exposes it, else by pressing the copy shortcut, waiting for the clipboard to change and putting the user's
// clipboard back. This application's own windows are always read by a copy; a window no copy
// reaches (a native Wayland window) is read from the primary selection instead, where the desktop
// shares it.
class SelectionService final : public SelectionReading {
public:
    explicit SelectionService(SelectionCollaborators parts);

    std::optional<TargetApp> frontmostApp() const override;
    QCoro::Task<SelectionReadResult> read(TargetApp app, CancellationToken cancel = {}) override;
    std::optional<TextRange> selectedRange(const TargetApp &app) const override;
    // The simulated copy: "Cancelled" when `cancel` fired before it began, "Could not read the
    // clipboard" when the user's clipboard cannot be saved (nothing is posted then), "Could not send
    // Cmd+C" when the key events cannot be made, `empty` when no text arrived within 600 ms.
    QCoro::Task<SelectionReadResult> captureViaCopy(CancellationToken cancel = {});

private:
    SelectionCollaborators parts_;
};

} // namespace ww
