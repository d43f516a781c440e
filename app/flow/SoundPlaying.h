#pragma once

namespace ww {

// The three feedback sounds, each named after its file.
enum class SoundEvent { empty, processing, completed };

class SoundPlaying {
public:
    virtual ~SoundPlaying() = default;
    virtual void play(SoundEvent event) = 0;
};

} // namespace ww
