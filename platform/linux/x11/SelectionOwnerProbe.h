#pragma once

#include <chrono>

namespace ww::x11 {

enum class Selection { clipboard, primary };

// How the owner of a selection answered a request for one of its formats.
enum class OwnerAnswer {
    noOwner, // nobody owns it, or this process does
    data,    // the format's bytes, not empty
    empty,   // the format, with no bytes
    refused, // the owner said it cannot give that format
    silent,  // no answer within the time waited
};

// Asks the owner of `selection` for the format `target` on a connection of our own: our main
// thread waits here, so Qt's connection could not answer for us. Qt waits up to five seconds per
// format for an owner that never answers; asking first keeps a hung owner from stalling the event
// loop that long.
OwnerAnswer askSelectionOwner(Selection selection, const char *target, std::chrono::milliseconds timeout);

// Whether the owner of `selection` answers a request for its list of formats within `timeout`.
// True when there is no owner or this process owns it.
inline bool selectionOwnerAnswers(Selection selection, std::chrono::milliseconds timeout)
{
    return askSelectionOwner(selection, "TARGETS", timeout) != OwnerAnswer::silent;
}

} // namespace ww::x11
