#pragma once

#include "app/services/sounds/SoundPlayer.h"

#include <QString>

#include <memory>
#include <vector>

namespace ww::test {

// A player that plays when told and ends when the test says so.
class FakeSoundPlayer final : public SoundPlayer {
public:
    struct Record {
        QString path;
        float volume = -1;
        bool played = false;
        std::function<void()> finish; // ends the playback, as the audio system would
        bool destroyed = false;
    };

    FakeSoundPlayer(std::shared_ptr<Record> record, bool starts) : record_(std::move(record)), starts_(starts) {}
    ~FakeSoundPlayer() override { record_->destroyed = true; }

    void setVolume(float volume) override { record_->volume = volume; }
    float volume() const override { return record_->volume; }
    bool play() override
    {
        if (!starts_)
            return false;
        record_->played = true;
        record_->finish = [this] {
            if (onFinish)
                onFinish();
        };
        return true;
    }

private:
    std::shared_ptr<Record> record_;
    bool starts_;
};

// Makes FakeSoundPlayers and keeps a record of each.
struct FakeSoundPlayers {
    bool playersStart = true;
    std::vector<std::shared_ptr<FakeSoundPlayer::Record>> made;

    std::function<std::unique_ptr<SoundPlayer>(const QString &)> factory()
    {
        return [this](const QString &path) -> std::unique_ptr<SoundPlayer> {
            auto record = std::make_shared<FakeSoundPlayer::Record>();
            record->path = path;
            made.push_back(record);
            return std::make_unique<FakeSoundPlayer>(record, playersStart);
        };
    }
};

} // namespace ww::test
