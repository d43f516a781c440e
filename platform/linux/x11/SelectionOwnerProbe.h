#pragma once

#include <chrono>

namespace ww::x11 {

enum class Selection { clipboard, primary };

// Whether the owner of `selection` answers a request for its list of formats within `timeout`,
// asked on a connection of our own: our main thread waits here, so Qt's connection could not
// answer for us. True when there is no owner or this process owns it. Qt waits up to five seconds
// per format for an owner that never answers; asking first keeps a hung owner from stalling the
// event loop that long.
bool selectionOwnerAnswers(Selection selection, std::chrono::milliseconds timeout);

} // namespace ww::x11
