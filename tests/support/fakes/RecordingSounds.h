#pragma once

#include "app/services/sounds/SoundEvent.h"

#include <vector>

namespace ww::test {

// Records every sound asked for.
class RecordingSounds : public SoundPlaying {
public:
    std::vector<SoundEvent> played;

    void play(SoundEvent event) override { played.push_back(event); }
};

} // namespace ww::test
