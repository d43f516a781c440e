#pragma once

#include "app/flow/hotkey/HotkeyLogging.h"

#include <vector>

namespace ww::test {

class RecordingHotkeyLogger final : public HotkeyLogging {
public:
    void log(const HotkeyLogEvent &event) override { events.push_back(event); }
    std::vector<HotkeyLogEvent> events;
};

} // namespace ww::test
