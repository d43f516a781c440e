#pragma once

namespace ww {

// How putting the Services provider on the desktop's bus went.
enum class ServicesRegistration {
    registered,
    nameTaken,      // another copy of the program holds the name; this one waits in line for it
    busUnavailable, // no session bus, or the bus refused
};

} // namespace ww
