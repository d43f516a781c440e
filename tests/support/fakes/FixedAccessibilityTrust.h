#pragma once

#include "app/ports/AccessibilityTrusting.h"

namespace ww::test {

// A trust answer the test sets, counting how often it was asked.
class FixedAccessibilityTrust : public AccessibilityTrusting {
public:
    explicit FixedAccessibilityTrust(bool trusted = false) : trusted(trusted) {}

    bool isTrusted() const override
    {
        ++reads;
        return trusted;
    }

    bool trusted;
    mutable int reads = 0;
};

} // namespace ww::test
