#pragma once

#include "platform/linux/journal/JournalWriting.h"

namespace ww {

// The systemd journal, with SYSLOG_IDENTIFIER=wordwarden and WORDWARDEN_CATEGORY=<category>.
// Without a journal the entry is dropped silently.
class SystemdJournal final : public JournalWriting {
public:
    void write(int priority, const QByteArray &category, const QByteArray &message) override;
};

} // namespace ww
