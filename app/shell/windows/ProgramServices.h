#pragma once

#include "app/services/correction/CorrectorMaking.h"
#include "app/services/correction/job/CorrectionJob.h"
#include "app/services/keys/KeychainStore.h"
#include "app/services/ondevice/OnDeviceAvailability.h"
#include "app/services/settings/SettingsStore.h"
#include "app/services/sounds/SoundService.h"
#include "app/ports/ClipboardWriting.h"
#include "app/ports/SecretItemStore.h"
#include "core/storage/UsageStore.h"

#include <QString>

#include <functional>
#include <memory>

namespace ww {

// The services the shortcut and every window share, each made once by the program, and the one
// correction job over them. The program owns them for its whole run; every window and task keeps a
// share of what it uses.
struct ProgramServices {
    // What they are made over; each stand-in left empty is the desktop's own.
    struct Setup {
        std::shared_ptr<SettingsStore> settings; // the sound service reads it: it outlives the services
        std::shared_ptr<SecretItemStore> keychain;
        std::shared_ptr<ClipboardWriting> clipboard;
        // The folder of the usage history and the presets.
        QString dataDirectory;
        std::shared_ptr<CorrectorMaking> correctors = nullptr; // a LiveCorrectorFactory in the app language
        std::shared_ptr<OnDeviceAvailability> onDevice = nullptr; // the local model server of the settings
        SoundService::PlayerFactory soundPlayers = &SoundService::defaultPlayerFactory;
    };

    explicit ProgramServices(Setup setup);

    std::shared_ptr<KeychainStore> keys; // over the keyring's one item
    std::shared_ptr<UsageStore> usage;
    std::shared_ptr<CorrectorMaking> correctors;
    std::shared_ptr<OnDeviceAvailability> onDevice;
    std::function<double()> now; // milliseconds since 1970
    std::shared_ptr<SoundPlaying> sound;
    std::shared_ptr<ClipboardWriting> clipboard;
    QString dataDirectory;
    // Over the five above and the settings.
    std::shared_ptr<const CorrectionJob> job;
};

} // namespace ww
