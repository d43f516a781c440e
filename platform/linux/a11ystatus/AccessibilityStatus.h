#pragma once

#include "app/flow/AccessibilityTrusting.h"

namespace ww {

// Trusted while the session's accessibility bus has accessibility switched on
// (org.a11y.Status.IsEnabled); asked afresh on every read.
class AccessibilityStatusTrust final : public AccessibilityTrusting {
public:
    bool isTrusted() const override;
};

// What "open the accessibility settings" does here: switches accessibility on for the session.
// False when there is no session bus or it refused.
bool switchOnAccessibility();

} // namespace ww
