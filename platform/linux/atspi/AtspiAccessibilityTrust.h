#pragma once

#include "app/ports/AccessibilityTrusting.h"

namespace ww {

// Trusted when the session's accessibility bus answers and accessibility is switched on
// (org.a11y.Status.IsEnabled); asked afresh on every read.
class AtspiAccessibilityTrust : public AccessibilityTrusting {
public:
    bool isTrusted() const override;
};

// What the setup window's and the indicator's "open the accessibility settings" does here: switches
// accessibility on for the session. False when the session bus refused.
bool openAccessibilitySettings();

} // namespace ww
