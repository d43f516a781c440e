#pragma once

#include "app/services/sounds/SoundPlayer.h"

#include <QObject>
#include <QSoundEffect>
#include <QTimer>

#include <chrono>

namespace ww {

// The production player: one QSoundEffect over a WAV file (":/…" paths are the program's resources).
// It reports its end when playback stops, when the file turns out undecodable, and at the latest
// `deadline` after play(): a sound that never starts (or never stops) must not wait forever.
class QtSoundPlayer final : public QObject, public SoundPlayer {
    Q_OBJECT

public:
    explicit QtSoundPlayer(const QString &path, std::chrono::milliseconds deadline = std::chrono::seconds(5));
    ~QtSoundPlayer() override;

    void setVolume(float volume) override { effect_.setVolume(volume); }
    float volume() const override { return effect_.volume(); }
    bool play() override;

private:
    void finish();

    QTimer deadline_;
    QSoundEffect effect_;
    bool requested_ = false;
    bool playing_ = false;
    bool finished_ = false;
};

} // namespace ww
