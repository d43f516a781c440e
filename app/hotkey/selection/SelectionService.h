#pragma once

#include "app/hotkey/selection/SelectionCollaborators.h"
#include "app/hotkey/selection/SelectionReading.h"
#include "core/async/Spawn.h"

#include <QMetaObject>

#include <functional>
#include <memory>

namespace ww {

// The watch for a copy that came too late, kept until the next read or the service's end.
struct LateCopyGuard {
    std::optional<TaskHandle<void>> task;
    std::function<void()> answeredLate;
    void stop();
};

// Reads the selection of the frontmost application: through accessibility when the application
// exposes it, else by pressing the copy shortcut, waiting for the clipboard to change and putting the user's
// clipboard back, also when the target's copy comes too late to be read. This application's own
// windows are always read by a copy; a window no copy may reach (a terminal, a native Wayland
// window) is read from the primary selection instead.
class SelectionService final : public SelectionReading {
public:
    explicit SelectionService(SelectionCollaborators parts);
    ~SelectionService() override;
    SelectionService(const SelectionService &) = delete;
    SelectionService &operator=(const SelectionService &) = delete;

    std::optional<TargetApp> frontmostApp() const override;
    QCoro::Task<SelectionReadResult> read(TargetApp app, CancellationToken cancel = {}) override;
    std::optional<TextRange> selectedRange(const TargetApp &app) const override;
    void whenCopyAnsweredLate(std::function<void()> told) override;

private:
    SelectionCollaborators parts_;
    std::shared_ptr<LateCopyGuard> lateCopy_;
    QMetaObject::Connection stopOnQuit_;
};

} // namespace ww
