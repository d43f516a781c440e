#pragma once

#include "app/flow/pasteboard/PasteboardAccess.h"

namespace ww::test {

// A clipboard in memory with one item; every write moves the change count and reads are counted.
class FakePasteboard final : public PasteboardAccess {
public:
    int changeCount() const override
    {
        ++countReads;
        return count;
    }
    std::optional<QString> readString() const override
    {
        for (const PasteboardSnapshot::Entry &entry : contents.items.value(0)) {
            if (entry.type == "text/plain")
                return QString::fromUtf8(entry.data);
        }
        return std::nullopt;
    }
    void writeTransient(const QString &text) override
    {
        contents.items = {{{"text/plain", text.toUtf8()}, {transientPasteboardType, {}}}};
        ++count;
    }
    PasteboardSnapshot snapshot() const override { return contents; }
    void restore(const PasteboardSnapshot &snapshot) override
    {
        contents = snapshot;
        ++count;
    }

    PasteboardSnapshot contents;
    int count = 0;
    mutable int countReads = 0;
};

} // namespace ww::test
