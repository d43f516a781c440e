#pragma once

#include "app/flow/sounds/SoundEvent.h"

#include <vector>

namespace ww::test {

// Records every sound asked for.
class RecordingSounds : public SoundPlaying {
public:
    std::vector<SoundEvent> played;

    void play(SoundEvent event) override { played.push_back(event); }
};

} // namespace ww::test
