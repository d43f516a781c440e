#include "platform/linux/journal/SystemdJournal.h"

#include <systemd/sd-journal.h>

namespace ww {

void SystemdJournal::write(int priority, const QByteArray &category, const QByteArray &message)
{
    // Every value goes through "%s"/"%i": a message is never read as a format.
    sd_journal_send("MESSAGE=%s", message.constData(), "PRIORITY=%i", priority, "SYSLOG_IDENTIFIER=%s", "wordwarden",
                    "WORDWARDEN_CATEGORY=%s", category.constData(), nullptr);
}

} // namespace ww
