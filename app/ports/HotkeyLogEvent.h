#pragma once

#include "app/ports/SelectionSource.h"
#include "core/correction/Enumerations.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

namespace ww {

// How a write-back ended; the log writes the case name.
enum class PasteOutcome { applied, unchanged, unverified, focusChanged, failed, cancelled, copied };

// What caused a check of the shortcut's registration.
enum class HotkeyCheckTrigger { launch, menuClosed, wake, screenChange };

// The result of a registration check.
enum class HotkeyRegistrationStatus { registered, reenabled, notSet, failed };

template <>
struct RawValues<PasteOutcome> {
    static constexpr std::array<std::u16string_view, 7> values{u"applied", u"unchanged", u"unverified", u"focusChanged",
                                                               u"failed",  u"cancelled", u"copied"};
};
template <>
struct RawValues<HotkeyCheckTrigger> {
    static constexpr std::array<std::u16string_view, 4> values{u"launch", u"menuClosed", u"wake", u"screenChange"};
};
template <>
struct RawValues<HotkeyRegistrationStatus> {
    static constexpr std::array<std::u16string_view, 4> values{u"registered", u"reenabled", u"notSet", u"failed"};
};

// The diagnostic events. Payloads are raw values, counts and lengths only: never text or keys.
namespace HotkeyLog {
struct ServiceReceived {
    WritingStyle style;
    std::int64_t length;
};
struct SelectionRead {
    SelectionSource source;
    std::int64_t length;
};
struct ApiKeyProblem {
    Provider provider;
    bool unreadable;
};
struct ProviderError {
    Provider provider;
    RetryKind kind;
};
struct CorrectionTimedOut {
    Provider provider;
};
struct PasteOutcomeEvent {
    PasteOutcome outcome;
};
struct HotkeyRegistration {
    HotkeyRegistrationStatus status;
    HotkeyCheckTrigger trigger;
};
struct OtherInstanceRunning {
    std::int64_t count;
};
struct HotkeyReceived {};
struct AlreadyRunning {};
struct FrontmostAppUnavailable {};
struct AccessibilityNotTrusted {};
struct SelectionEmpty {};
struct SelectionUnreadable {};
} // namespace HotkeyLog

using HotkeyLogEvent =
    std::variant<HotkeyLog::ServiceReceived, HotkeyLog::SelectionRead, HotkeyLog::ApiKeyProblem, HotkeyLog::ProviderError,
                 HotkeyLog::CorrectionTimedOut, HotkeyLog::PasteOutcomeEvent, HotkeyLog::HotkeyRegistration,
                 HotkeyLog::OtherInstanceRunning, HotkeyLog::HotkeyReceived, HotkeyLog::AlreadyRunning,
                 HotkeyLog::FrontmostAppUnavailable, HotkeyLog::AccessibilityNotTrusted, HotkeyLog::SelectionEmpty,
                 HotkeyLog::SelectionUnreadable>;

// The log's levels: `standard` is the level between info and error (the journal's notice).
enum class LogLevel { info, standard, error };

enum class LogCategory { hotkey, lifecycle };

template <>
struct RawValues<LogCategory> {
    static constexpr std::array<std::u16string_view, 2> values{u"hotkey", u"lifecycle"};
};

// One event as it is written: its category, its level and its fixed English text with values.
struct LogLine {
    LogCategory category;
    LogLevel level;
    QString text;

    friend bool operator==(const LogLine &, const LogLine &) = default;
};

LogLine logLine(const HotkeyLogEvent &event);

} // namespace ww
