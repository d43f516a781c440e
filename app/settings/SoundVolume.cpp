/*
 * Turns a stored volume into the whole percentage to show: 0.125 gives 12.5, then 13.
 */
#include "app/settings/SoundVolume.h"

#include <algorithm>
#include <cmath>

namespace ww {

int shownVolumePercent(double volume)
{
    // The NaN test comes first because std::clamp would pass NaN through.
    const double clamped = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    return int(std::floor(clamped * 100 + 0.5));
}

} // namespace ww
