#pragma once

namespace ww {

// Whether a compositor draws the desktop, so that transparent parts of a window show what lies below.
class DesktopCompositing {
public:
    virtual ~DesktopCompositing() = default;
    virtual bool composites() const = 0;
};

} // namespace ww
