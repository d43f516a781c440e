#pragma once

#include "app/flow/accessibility/Accessibility.h"
#include "app/ports/KeyEventPoster.h"
#include "app/ports/PasteboardAccess.h"
#include "app/ports/TargetApp.h"
#include "core/async/Sleeper.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace ww {

// What the selection and the paste service reach other applications through. Each service has a
// key poster of its own; the clipboard is the user's.
struct SelectionCollaborators {
    std::shared_ptr<FrontmostAppProvider> frontmostProvider;
    std::shared_ptr<AccessibilityClient> accessibility;
    std::shared_ptr<PasteboardAccess> pasteboard;
    std::shared_ptr<KeyEventPoster> keyPoster;
    std::shared_ptr<Sleeper> sleeper;
    qint32 ownPid = 0;
    // Whether the simulated copy and paste reach the application's window in front: in a Wayland
    // session only XWayland windows receive them, never a native Wayland window.
    std::function<bool(const TargetApp &)> keysReach = [](const TargetApp &) { return true; };
    // The primary selection where the desktop shares it with this program, read instead of a copy
    // that cannot reach the window; nothing where it does not.
    std::function<std::optional<QString>()> primarySelection = [] { return std::optional<QString>(); };
};

} // namespace ww
