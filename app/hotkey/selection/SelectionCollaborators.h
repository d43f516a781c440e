#pragma once

#include "app/hotkey/accessibility/Accessibility.h"
#include "app/hotkey/pasteboard/ClipboardLoans.h"
#include "app/ports/KeyEventPoster.h"
#include "app/ports/KeyReach.h"
#include "app/ports/PasteboardAccess.h"
#include "app/ports/PrimarySelectionReading.h"
#include "app/ports/TargetApp.h"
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
    // Every road that borrows the clipboard opens its loan here: the program's end puts it back.
    std::shared_ptr<ClipboardLoans> loans = ClipboardLoans::make();
    // The one answer to whether the simulated copy and paste may reach the target's window in
    // front, asked by every road before a key is sent.
    std::shared_ptr<const KeyReaching> keyReach = std::make_shared<KeysReachTheWindowInFront>();
    // The target's primary selection, read instead of a copy no key may make.
    std::shared_ptr<const PrimarySelectionReading> primarySelection = std::make_shared<NoPrimarySelection>();
};

} // namespace ww
