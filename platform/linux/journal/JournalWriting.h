#pragma once

#include <QByteArray>

namespace ww {

// Writes one entry to the system journal: a syslog priority, the program's category field and the
// message. The message is passed as data, never as a format.
class JournalWriting {
public:
    virtual ~JournalWriting() = default;
    virtual void write(int priority, const QByteArray &category, const QByteArray &message) = 0;
};

} // namespace ww
