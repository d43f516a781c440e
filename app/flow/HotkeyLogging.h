#pragma once

#include "core/correction/Enumerations.h"

#include <array>
#include <string_view>
#include <variant>

namespace ww {

// What caused a check of the shortcut's registration.
enum class HotkeyCheckTrigger { launch, menuClosed, wake, screenChange };

// The result of that check.
enum class HotkeyRegistrationStatus { registered, reenabled, notSet, failed };

// The words the diagnostic log writes for them.
template <>
struct RawValues<HotkeyCheckTrigger> {
    static constexpr std::array<std::u16string_view, 4> values{u"launch", u"menuClosed", u"wake", u"screenChange"};
};
template <>
struct RawValues<HotkeyRegistrationStatus> {
    static constexpr std::array<std::u16string_view, 4> values{u"registered", u"reenabled", u"notSet", u"failed"};
};

namespace log_event {
struct HotkeyRegistration {
    HotkeyRegistrationStatus status;
    HotkeyCheckTrigger trigger;
    friend bool operator==(const HotkeyRegistration &, const HotkeyRegistration &) = default;
};
struct OtherInstanceRunning {
    int count;
    friend bool operator==(const OtherInstanceRunning &, const OtherInstanceRunning &) = default;
};
} // namespace log_event

// The events of the diagnostic log; the correction flow's own events join this list.
using HotkeyLogEvent = std::variant<log_event::HotkeyRegistration, log_event::OtherInstanceRunning>;

class HotkeyLogging {
public:
    virtual ~HotkeyLogging() = default;
    virtual void log(const HotkeyLogEvent &event) = 0;
};

} // namespace ww
