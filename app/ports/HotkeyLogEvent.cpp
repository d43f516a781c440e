/*
 * Turns a hotkey event into one log line with its category, level and text. logLine visits the
 * variant, and the type it holds selects the describe overload, so an alternative that no overload
 * accepts does not compile. Most overloads go through hotkey(), which sets the category; those
 * about registration and other instances build a lifecycle line themselves. Events about a text
 * log its length, not its content.
 */
#include "app/ports/HotkeyLogEvent.h"

namespace ww {

namespace {

using namespace HotkeyLog;

QString number(std::int64_t value) { return QString::number(value); }

LogLine hotkey(LogLevel level, QString text) { return {LogCategory::hotkey, level, std::move(text)}; }

LogLine describe(const ServiceReceived &e)
{
    // A length of 12 ends the line with "length=12".
    return hotkey(LogLevel::standard, QStringLiteral("service received style=") + rawValue(e.style) + QStringLiteral(" length=") + number(e.length));
}
LogLine describe(const SelectionRead &e)
{
    return hotkey(LogLevel::standard, QStringLiteral("selection read source=") + rawValue(e.source) + QStringLiteral(" length=") + number(e.length));
}
LogLine describe(const ApiKeyProblem &e)
{
    // One event covers both key problems: with unreadable set the line starts "api key
    // unreadable", otherwise "api key missing".
    return hotkey(LogLevel::error, QStringLiteral("api key ") + (e.unreadable ? QStringLiteral("unreadable") : QStringLiteral("missing")) + QStringLiteral(" provider=") + rawValue(e.provider));
}
LogLine describe(const ProviderError &e)
{
    return hotkey(LogLevel::error, QStringLiteral("provider error provider=") + rawValue(e.provider) + QStringLiteral(" kind=") + rawValue(e.kind));
}
LogLine describe(const CorrectionTimedOut &e)
{
    return hotkey(LogLevel::error, QStringLiteral("correction timed out provider=") + rawValue(e.provider));
}
LogLine describe(const PasteOutcomeEvent &e)
{
    // Only these four outcomes are errors. An outcome added to the enumeration logs at standard
    // level until it is listed here.
    const bool bad = e.outcome == PasteOutcome::unverified || e.outcome == PasteOutcome::focusChanged
                     || e.outcome == PasteOutcome::failed || e.outcome == PasteOutcome::notRestored;
    return hotkey(bad ? LogLevel::error : LogLevel::standard, QStringLiteral("paste outcome=") + rawValue(e.outcome));
}
LogLine describe(const InPlaceRefused &e)
{
    return hotkey(LogLevel::standard, QStringLiteral("in place write refused reason=") + rawValue(e.reason));
}
LogLine describe(const HtmlNotEdited &e)
{
    return hotkey(LogLevel::standard, QStringLiteral("html not edited: pasting plain text reason=") + rawValue(e.reason).toString());
}
LogLine describe(const HotkeyRegistration &e)
{
    // Only a failed registration is an error; every other status is logged as info.
    return {LogCategory::lifecycle, e.status == HotkeyRegistrationStatus::failed ? LogLevel::error : LogLevel::info,
            QStringLiteral("hotkey registration status=") + rawValue(e.status) + QStringLiteral(" trigger=") + rawValue(e.trigger)};
}
LogLine describe(const OtherInstanceRunning &e)
{
    return {LogCategory::lifecycle, LogLevel::error, QStringLiteral("other instance running count=") + number(e.count)};
}
// The events from here on carry nothing the line needs, so the parameter stays unnamed and its
// type alone chooses the text.
LogLine describe(HotkeyReceived) { return hotkey(LogLevel::standard, QStringLiteral("hotkey received")); }
LogLine describe(AlreadyRunning) { return hotkey(LogLevel::standard, QStringLiteral("hotkey ignored: a correction is already running")); }
LogLine describe(FrontmostAppUnavailable) { return hotkey(LogLevel::error, QStringLiteral("frontmost app unavailable")); }
LogLine describe(AccessibilityNotTrusted) { return hotkey(LogLevel::error, QStringLiteral("accessibility not trusted")); }
LogLine describe(SelectionEmpty) { return hotkey(LogLevel::standard, QStringLiteral("selection empty")); }
LogLine describe(SelectionUnreadable) { return hotkey(LogLevel::error, QStringLiteral("selection could not be read")); }

} // namespace

LogLine logLine(const HotkeyLogEvent &event)
{
    return std::visit([](const auto &e) { return describe(e); }, event);
}

} // namespace ww
