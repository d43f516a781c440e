#pragma once

#include "platform/linux/journal/JournalWriting.h"

#include <QByteArray>

#include <vector>

namespace ww::test {

// Keeps every journal entry instead of writing it.
class CapturingJournal final : public JournalWriting {
public:
    struct Entry {
        int priority;
        QByteArray category;
        QByteArray message;
    };

    void write(int priority, const QByteArray &category, const QByteArray &message) override
    {
        entries.push_back({priority, category, message});
    }

    std::vector<Entry> entries;
};

} // namespace ww::test
