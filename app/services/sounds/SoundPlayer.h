#pragma once

#include <functional>

namespace ww {

// One sound being played.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;
    // Called once, on the main thread, when playback has ended or could not go on.
    std::function<void()> onFinish;
    // Starts playback; false when it cannot start (then onFinish is never called).
    virtual bool play() = 0;
};

} // namespace ww
