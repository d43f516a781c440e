/*
 * Turns each hotkey event into one line and hands its level, as a syslog priority, with its
 * category and text in UTF-8 to the journal writer.
 */
#include "platform/linux/journal/JournalHotkeyLogger.h"

#include "platform/linux/journal/SystemdJournal.h"

#include <syslog.h>

namespace ww {

JournalHotkeyLogger::JournalHotkeyLogger() : journal_(std::make_shared<SystemdJournal>()) {}

int JournalHotkeyLogger::priority(LogLevel level)
{
    switch (level) {
    case LogLevel::info:
        return LOG_INFO;
    case LogLevel::standard:
        return LOG_NOTICE;
    case LogLevel::error:
        return LOG_ERR;
    }
    // A level none of the cases names is logged as a notice.
    return LOG_NOTICE;
}

void JournalHotkeyLogger::log(const HotkeyLogEvent &event)
{
    const LogLine line = logLine(event);
    journal_->write(priority(line.level), rawValue(line.category).toUtf8(), line.text.toUtf8());
}

} // namespace ww
