#pragma once

#include "app/services/settings/SettingsStore.h"
#include "app/services/sounds/SoundEvent.h"
#include "app/services/sounds/SoundPlayer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace ww {

// Plays the feedback sounds with the sound switch and volume of the settings, read at every play.
// Main thread. Each play makes a new player, kept in `active` until it reports its end.
class SoundService : public QObject, public SoundPlaying {
    Q_OBJECT

public:
    // A player for a sound file, or none when it cannot be played.
    using PlayerFactory = std::function<std::unique_ptr<SoundPlayer>(const QString &path)>;

    // `bundle` is the folder holding the sounds, in "Sounds/" or at its top; ":" is the program's resources.
    SoundService(SettingsStore &settings, QString bundle = QStringLiteral(":"), PlayerFactory playerFactory = defaultPlayerFactory);

    void play(SoundEvent event) override;

    // The file of a sound: "<bundle>/Sounds/<name>.wav", else "<bundle>/<name>.wav"; empty when neither exists.
    QString soundPath(SoundEvent event) const;

    // A QtSoundPlayer, or none when the file does not exist or there is no audio output.
    static std::unique_ptr<SoundPlayer> defaultPlayerFactory(const QString &path);

    std::size_t activeCount() const { return active_.size(); }

private:
    void removePlayer(const SoundPlayer *player);

    SettingsStore &settings_;
    QString bundle_;
    PlayerFactory playerFactory_;
    std::map<const SoundPlayer *, std::unique_ptr<SoundPlayer>> active_;
};

} // namespace ww
