#pragma once

#include "app/services/correction/CorrectionDeadline.h"
#include "app/services/correction/job/CorrectionJob.h"
#include "app/hotkey/indicator/IndicatorPresenting.h"
#include "app/hotkey/indicator/IndicatorStrings.h"
#include "app/hotkey/selection/CorrectionUndo.h"
#include "app/hotkey/selection/SelectionReading.h"
#include "app/hotkey/selection/SelectionReplacing.h"
#include "app/services/settings/SettingsStore.h"
#include "app/services/sounds/SoundEvent.h"
#include "app/hotkey/target/SourceAppResolver.h"
#include "app/ports/AccessibilityTrusting.h"
#include "app/ports/ClipboardWriting.h"
#include "app/ports/HotkeyLogging.h"
#include "app/ports/KeyReach.h"

#include <memory>

namespace ww {

// Every collaborator of the hotkey coordinator, filled once by the composition root. After launch
// only `strings` is replaced (on a change of the app language). The coordinator reads each member
// when it needs it and keeps nothing across corrections.
struct CoordinatorDependencies {
    // The correction itself: the key or the on-device switch, the corrector, the clock and the
    // usage entry, shared with the editor window.
    std::shared_ptr<const CorrectionJob> job;
    std::shared_ptr<MainSettings> settings; // writes only the model, when it follows the keys
    std::shared_ptr<CorrectionDeadline> deadline;

    // The other application.
    std::shared_ptr<SelectionReading> selection; // the frontmost app and its selection
    std::shared_ptr<SourceAppResolving> sourceApp; // the app a Services request came from
    std::shared_ptr<SelectionReplacing> paste; // writes the corrected text back
    std::shared_ptr<CorrectionUndo> undo;
    std::shared_ptr<ClipboardWriting> clipboard; // the general clipboard, plain text only
    std::shared_ptr<const AccessibilityTrusting> accessibilityTrust; // never prompts
    // A terminal must never be sent the correction as input: it types a paste at its prompt, and a
    // line break in it runs a command. Its correction is left on the clipboard.
    std::shared_ptr<const KeyReaching> keyReach = std::make_shared<KeysReachTheWindowInFront>();

    // What the user sees, hears and the journal keeps.
    std::shared_ptr<IndicatorPresenting> indicator = nullptr; // the hotkey graph gives its panel
    std::shared_ptr<SoundPlaying> sound;
    IndicatorStrings strings;
    std::shared_ptr<HotkeyLogging> logger;
};

} // namespace ww
