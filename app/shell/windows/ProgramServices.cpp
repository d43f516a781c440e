/*
 * Builds the services that the windows and the correction job share, from the pieces in Setup.
 * Pieces left empty get their defaults in the constructor body, and the job is made last because
 * it takes the finished set.
 */
#include "app/shell/windows/ProgramServices.h"

#include "app/services/correction/LiveCorrectorFactory.h"
#include "app/services/correction/UsageRecording.h"
#include "app/services/ondevice/SystemOnDeviceAvailability.h"
#include "core/providers/HttpExchange.h"
#include "core/storage/PresetStore.h"
#include "core/storage/Storage.h"

#include <QDateTime>

namespace ww {

namespace {

double millisecondsSince1970()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

// Members are initialised in the order of their declaration, so usage still reads
// setup.dataDirectory before the last initialiser moves it away. The body has to use the member
// instead.
ProgramServices::ProgramServices(Setup setup)
    : keys(std::make_shared<KeychainStore>(std::move(setup.keychain))),
      usage(std::make_shared<UsageStore>(std::make_shared<FileStorage>(setup.dataDirectory))),
      correctors(std::move(setup.correctors)), onDevice(std::move(setup.onDevice)), now(&millisecondsSince1970),
      sound(std::make_shared<SoundService>(*setup.settings, QStringLiteral(":"), std::move(setup.soundPlayers))),
      clipboard(std::move(setup.clipboard)), dataDirectory(std::move(setup.dataDirectory))
{
    // A write the last run did not live to finish left its new file beside the old one.
    const FileStorage storage(dataDirectory);
    for (const QString &name : {UsageStore::blobName, PresetStore::blobName})
        storage.removeInterruptedWrites(name);
    // One availability object serves both defaults, so the corrector factory and the onDevice
    // service work with the same one. It is also made when only the correctors are missing.
    if (!onDevice || !correctors) {
        auto server = std::make_shared<SystemOnDeviceAvailability>(setup.settings, sharedNetworkSession());
        if (!onDevice)
            onDevice = server;
        // The language is read from the settings at each call, so a later change counts without a
        // new factory.
        if (!correctors)
            correctors = std::make_shared<LiveCorrectorFactory>(
                [settings = setup.settings] { return settings->appLanguage(); }, server);
    }
    job = std::make_shared<const CorrectionJob>(CorrectionJob::Services{
        .correctors = correctors,
        .keys = keys,
        .settings = setup.settings,
        .onDevice = onDevice,
        .usage = std::make_shared<UsageStoreRecorder>(usage),
        .now = now,
    });
}

} // namespace ww
