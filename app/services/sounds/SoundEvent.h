#pragma once

#include "core/correction/Enumerations.h"

#include <array>
#include <string_view>

namespace ww {

// The feedback sounds; each raw value names its file ("<name>.wav").
enum class SoundEvent { empty, processing, completed };

template <>
struct RawValues<SoundEvent> {
    static constexpr std::array<std::u16string_view, 3> values{u"empty", u"processing", u"completed"};
};

class SoundPlaying {
public:
    virtual ~SoundPlaying() = default;
    virtual void play(SoundEvent event) = 0;
};

} // namespace ww
