#pragma once

#include "app/ports/ClipboardWriting.h"
#include "app/ports/PasteboardAccess.h"

namespace ww::test {

// A clipboard in memory with one item; every write moves the change count and reads are counted.
// A `silent` owner answers no read until the clipboard changes. Like the desktop's clipboard it is
// also where a correction is left for the user.
class FakePasteboard final : public PasteboardAccess, public ClipboardWriting {
public:
    int changeCount() const override
    {
        ++countReads;
        return count;
    }
    std::optional<QString> readString() const override
    {
        if (silent)
            return std::nullopt;
        for (const PasteboardSnapshot::Entry &entry : contents.items.value(0)) {
            if (entry.type == "text/plain")
                return QString::fromUtf8(entry.data);
        }
        return std::nullopt;
    }
    void writeTransient(const QString &text) override
    {
        contents.items = {{{"text/plain", text.toUtf8()}, {transientPasteboardType, {}}}};
        silent = false;
        ++count;
    }
    void write(const QString &text) override
    {
        contents.items = {{{"text/plain", text.toUtf8()}}};
        silent = false;
        ++count;
    }
    std::optional<PasteboardSnapshot> snapshot() const override
    {
        if (silent)
            return std::nullopt;
        return contents;
    }
    void restore(const PasteboardSnapshot &snapshot) override
    {
        contents = snapshot;
        silent = false;
        ++count;
    }

    PasteboardSnapshot contents;
    bool silent = false;
    int count = 0;
    mutable int countReads = 0;
};

} // namespace ww::test
