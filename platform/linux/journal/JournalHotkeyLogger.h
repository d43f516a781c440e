#pragma once

#include "app/ports/HotkeyLogging.h"
#include "platform/linux/journal/JournalWriting.h"

#include <memory>

namespace ww {

// The diagnostic logger: each event becomes one journal entry in the category "hotkey" or
// "lifecycle", at the priority of its level (error: err, standard: notice, info: info).
class JournalHotkeyLogger final : public HotkeyLogging {
public:
    // Writes to the system journal.
    JournalHotkeyLogger();
    explicit JournalHotkeyLogger(std::shared_ptr<JournalWriting> journal) : journal_(std::move(journal)) {}

    void log(const HotkeyLogEvent &event) override;

    static int priority(LogLevel level);

private:
    std::shared_ptr<JournalWriting> journal_;
};

} // namespace ww
