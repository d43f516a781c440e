#pragma once

#include "app/ports/AccessibleFocus.h"

namespace ww {

// The accessibility focus with its focused process confirmed by the X server: a toolkit tells that
// its field lost the focus only a while after its window went behind, or never (see
// x11::focusInFront). Every other answer is the accessibility focus's own.
class FocusInFront final : public AccessibleFocus {
public:
    explicit FocusInFront(AccessibleFocus &focus) : focus_(focus) {}

    std::shared_ptr<AXTextField> focusedTextField(std::int32_t pid) override { return focus_.focusedTextField(pid); }
    std::optional<bool> focusIsInTerminal(std::int32_t pid) override { return focus_.focusIsInTerminal(pid); }
    std::optional<std::int32_t> focusedApplicationPID() const override;
    std::optional<TargetApp> activeApplication() const override { return focus_.activeApplication(); }
    std::optional<AppActivation> lastOtherFocus() const override { return focus_.lastOtherFocus(); }

private:
    AccessibleFocus &focus_;
};

} // namespace ww
