#include "app/services/sounds/SoundService.h"

#include "app/services/sounds/QtSoundPlayer.h"

#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>

#include <algorithm>

namespace ww {

SoundService::SoundService(SettingsStore &settings, QString bundle, PlayerFactory playerFactory)
    : settings_(settings), bundle_(std::move(bundle)), playerFactory_(std::move(playerFactory))
{
}

QString SoundService::soundPath(SoundEvent event) const
{
    const QString file = rawValue(event) + QStringLiteral(".wav");
    for (const QString &path : {bundle_ + QStringLiteral("/Sounds/") + file, bundle_ + QLatin1Char('/') + file}) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

std::unique_ptr<SoundPlayer> SoundService::defaultPlayerFactory(const QString &path)
{
    if (!QFileInfo(path).isFile() || QMediaDevices::audioOutputs().isEmpty())
        return nullptr;
    return std::make_unique<QtSoundPlayer>(path);
}

void SoundService::play(SoundEvent event)
{
    if (!settings_.soundEnabled())
        return;
    const QString path = soundPath(event);
    if (path.isEmpty())
        return;
    std::unique_ptr<SoundPlayer> player = playerFactory_(path);
    if (!player)
        return;
    player->setVolume(static_cast<float>(std::clamp(settings_.soundVolume(), 0.0, 1.0)));
    SoundPlayer *raw = player.get();
    // The handler names the player by identity only: a player holding itself would never be freed.
    raw->onFinish = [service = QPointer(this), raw] {
        if (service)
            service->removePlayer(raw);
    };
    active_.emplace(raw, std::move(player));
    // A player that cannot start would never report its end: it goes at once.
    if (!raw->play())
        removePlayer(raw);
}

void SoundService::removePlayer(const SoundPlayer *player)
{
    const auto found = active_.find(player);
    if (found == active_.end())
        return;
    // The player may be inside its own finish handler: free it once that has returned.
    std::unique_ptr<SoundPlayer> finished = std::move(found->second);
    active_.erase(found);
    QMetaObject::invokeMethod(this, [finished = std::shared_ptr<SoundPlayer>(std::move(finished))] {}, Qt::QueuedConnection);
}

} // namespace ww
