#pragma once

#include <QString>

namespace ww::bench {

// The review's first call in a process is timed in a fresh run of this program, started with this
// flag and a file that holds the two texts, so that compiling the patterns and the first touch of
// every page the call takes are counted.
inline constexpr char reviewFirstCallFlag[] = "--review-first-call";

// The fresh run's side: times Review::make on the texts twice and prints both times in nanoseconds.
int reviewFirstCall(const QString &inputPath);

} // namespace ww::bench
