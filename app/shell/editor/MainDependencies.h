#pragma once

#include "app/flow/correction/CorrectionDeadline.h"
#include "app/flow/correction/CorrectorMaking.h"
#include "app/flow/correction/UsageRecording.h"
#include "app/flow/keys/APIKeyReading.h"
#include "app/flow/ondevice/OnDeviceAvailability.h"
#include "app/flow/settings/SettingsStore.h"
#include "app/flow/sounds/SoundEvent.h"
#include "app/ports/ClipboardWriting.h"
#include "app/shell/editor/MainStrings.h"
#include "app/shell/editor/PresetStoring.h"

#include <functional>
#include <memory>

namespace ww {

// The services the editor window's model is given once and keeps.
struct MainDependencies {
    std::shared_ptr<CorrectorMaking> correctors;
    std::shared_ptr<APIKeyReading> keys;
    std::shared_ptr<MainSettings> settings;
    std::shared_ptr<UsageRecording> usage;
    std::shared_ptr<PresetStoring> presets;
    std::shared_ptr<SoundPlaying> sound;
    std::shared_ptr<ClipboardWriting> clipboard;
    std::function<double()> now; // milliseconds since 1970
    MainStrings strings;
    std::shared_ptr<OnDeviceAvailability> onDevice;
    // How long a correction waits for its key (an unlock prompt, a keyring that does not answer);
    // none given: as long as the shortcut's correction may take.
    std::shared_ptr<CorrectionDeadline> keyDeadline;
};

} // namespace ww
