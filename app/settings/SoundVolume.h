#pragma once

namespace ww {

// The whole percentage a stored volume shows as, halves rounded up. A volume read from the settings
// file may be anything: it is clamped to 0…1 first (not a number counts as 0), so the conversion to
// an integer is always defined.
int shownVolumePercent(double volume);

} // namespace ww
