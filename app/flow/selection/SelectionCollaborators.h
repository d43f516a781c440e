#pragma once

#include "app/flow/accessibility/Accessibility.h"
#include "app/flow/keyboard/KeyEventPoster.h"
#include "app/flow/pasteboard/PasteboardAccess.h"
#include "app/flow/target/TargetApp.h"
#include "core/async/Sleeper.h"

#include <QtGlobal>

#include <memory>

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
};

} // namespace ww
