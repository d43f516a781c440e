#pragma once

#include "app/ports/HotkeyLogEvent.h"

namespace ww {

// Writes one diagnostic line per event. Never fails from the caller's point of view.
class HotkeyLogging {
public:
    virtual ~HotkeyLogging() = default;
    virtual void log(const HotkeyLogEvent &event) = 0;
};

} // namespace ww
