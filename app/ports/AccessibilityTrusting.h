#pragma once

namespace ww {

// Whether this process may read and write other applications' text through accessibility.
class AccessibilityTrusting {
public:
    virtual ~AccessibilityTrusting() = default;
    virtual bool isTrusted() const = 0;
};

} // namespace ww
