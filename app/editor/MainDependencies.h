#pragma once

#include "app/services/correction/CorrectionDeadline.h"
#include "app/services/correction/job/CorrectionJob.h"
#include "app/services/settings/SettingsStore.h"
#include "app/services/sounds/SoundEvent.h"
#include "app/ports/ClipboardWriting.h"
#include "app/editor/MainStrings.h"
#include "app/editor/PresetStoring.h"

#include <functional>
#include <memory>

namespace ww {

// The services the editor window's model is given once and keeps.
struct MainDependencies {
    // The correction itself, shared with the shortcut: the key, the corrector, the clock and the
    // usage entry.
    std::shared_ptr<const CorrectionJob> job;
    std::shared_ptr<MainSettings> settings;
    std::shared_ptr<PresetStoring> presets;
    std::shared_ptr<SoundPlaying> sound;
    std::shared_ptr<ClipboardWriting> clipboard;
    MainStrings strings;
    // How long a correction waits for its key (an unlock prompt, a keyring that does not answer);
    // none given: as long as the shortcut's correction may take.
    std::shared_ptr<CorrectionDeadline> keyDeadline = nullptr;
};

} // namespace ww
