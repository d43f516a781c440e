#pragma once

#include "app/ports/SelectionSource.h"
#include "core/correction/Enumerations.h"
#include "core/html/HtmlWordEdit.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

namespace ww {

// How a write-back ended; the log writes the case name.
enum class PasteOutcome { applied, unchanged, unverified, focusChanged, failed, cancelled, copied, notRestored };

// Which check kept a correction from being written in place; the log writes the case name.
enum class InPlaceRefusal {
    noField, // accessibility names no focused element
    webContent, // a web area above the field
    undecidedContent, // the way up to the application could not be read through
    embeddedObject, // an edit would touch an object, or the field does not name an object of the selection
    notSettable, // the field's text is not editable, or the question failed
    emptySelection, // the field reads no selected text
    textUnreadable, // the field's whole text cannot be read, so no write could be verified
    editNotTaken, // the field showed no effect of the edit, or the selection was not where the text said
};

// What caused a check of the shortcut's registration.
enum class HotkeyCheckTrigger { launch, menuClosed, wake, screenChange };

// The result of a registration check.
enum class HotkeyRegistrationStatus { registered, reenabled, notSet, failed };

template <>
struct RawValues<PasteOutcome> {
    static constexpr std::array<std::u16string_view, 8> values{u"applied",   u"unchanged", u"unverified", u"focusChanged",
                                                               u"failed",    u"cancelled", u"copied",     u"notRestored"};
};
template <>
struct RawValues<InPlaceRefusal> {
    static constexpr std::array<std::u16string_view, 8> values{u"noField",       u"webContent",    u"undecidedContent",
                                                               u"embeddedObject", u"notSettable",  u"emptySelection",
                                                               u"textUnreadable", u"editNotTaken"};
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
struct InPlaceRefused {
    InPlaceRefusal reason;
};
// The selection came as HTML, but its words could not be edited there: the paste is plain text.
struct HtmlNotEdited {
    HtmlEditRefusal reason;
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
                 HotkeyLog::CorrectionTimedOut, HotkeyLog::PasteOutcomeEvent, HotkeyLog::InPlaceRefused,
                 HotkeyLog::HtmlNotEdited, HotkeyLog::HotkeyRegistration,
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
