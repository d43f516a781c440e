/*
 * Keeps a copy of each event in order, then calls onLog, which can already find that event in
 * `events`.
 */
#pragma once

#include "app/ports/HotkeyLogging.h"

#include <functional>
#include <vector>

namespace ww::test {

class RecordingHotkeyLogger final : public HotkeyLogging {
public:
    void log(const HotkeyLogEvent &event) override
    {
        events.push_back(event);
        onLog(event);
    }
    std::vector<HotkeyLogEvent> events;
    std::function<void(const HotkeyLogEvent &)> onLog = [](const HotkeyLogEvent &) {};
};

} // namespace ww::test
