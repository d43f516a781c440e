#pragma once

#include "app/ports/PrimarySelectionReading.h"
#include "app/ports/TargetApp.h"

#include <QString>

#include <memory>
#include <optional>

namespace ww::x11 {

// The primary selection while a window of the target's process holds it: the words selected
// there. Nothing when another client holds it, or it holds no text.
std::optional<QString> targetPrimarySelection(const TargetApp &app);

// The primary selection as the compositor of a Wayland session hands a native window's selection to
// its X clients: the text, when the owner is none of the X clients' windows (it is then the
// compositor's own bridge). Nothing when no one owns it, an XWayland application or this program
// does (that text is not the native window's selection), or it holds no text.
std::optional<QString> waylandPrimarySelection();

} // namespace ww::x11

namespace ww {

// The target's own primary selection where its window is an X one, else the one the desktop's
// bridge hands over from a native Wayland window.
class X11PrimarySelection final : public PrimarySelectionReading {
public:
    explicit X11PrimarySelection(std::shared_ptr<const FrontmostAppProvider> windows) : windows_(std::move(windows)) {}

    std::optional<QString> primarySelection(const TargetApp &app) const override;

private:
    std::shared_ptr<const FrontmostAppProvider> windows_;
};

} // namespace ww
