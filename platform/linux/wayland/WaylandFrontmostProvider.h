#pragma once

#include "app/ports/AccessibleFocus.h"
#include "app/ports/TargetApp.h"

#include <memory>
#include <optional>

namespace ww {

// The frontmost application in a Wayland session. The X server (XWayland) knows only its own
// windows, and the compositor names one of them in _NET_ACTIVE_WINDOW only while it is the active
// window: its application is then in front, in an XWayland window. Otherwise the application the
// accessibility focus names is, by the process id AT-SPI reports, in a native Wayland window; and
// when accessibility names none either (the application keeps it off, or no focus was ever told),
// a native window still is in front, as `unnamedWindow`.
class WaylandFrontmostProvider final : public FrontmostAppProvider {
public:
    // A native Wayland window that accessibility does not name: process 0, which no accessibility
    // lookup and no key reaches, so its selection can only come from the primary selection and its
    // correction is left on the clipboard.
    static inline const TargetApp unnamedWindow{QString(), 0};

    // `activeXWindow`: the application of the X server's active window; `accessibilityFocus`: its
    // active application is the one in front by accessibility.
    WaylandFrontmostProvider(std::shared_ptr<const FrontmostAppProvider> activeXWindow,
                             const AccessibleFocus &accessibilityFocus);

    std::optional<TargetApp> frontmostApp() const override;

    // Whether the application is in front in an XWayland window, the only kind of window simulated
    // keys reach and whose accessible coordinates are the screen's: the X server's active window
    // is one of its own. Decided by where keys go, not by the toolkit's name, which says nothing of
    // the backend a program runs on.
    bool isInXWindow(const TargetApp &app) const override;

private:
    std::shared_ptr<const FrontmostAppProvider> activeXWindow_;
    const AccessibleFocus &accessibilityFocus_;
};

} // namespace ww
