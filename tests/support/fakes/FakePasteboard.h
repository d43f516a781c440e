#pragma once

#include "app/ports/ClipboardWriting.h"
#include "app/ports/PasteboardAccess.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace ww::test {

// A clipboard in memory with one item; every write moves the change count and reads are counted.
// It sees which processes asked for the pasted text, and who else owns it.
// A `silent` owner answers no read until the clipboard changes. Like the desktop's clipboard it is
// also where a correction is left for the user.
class FakePasteboard final : public PasteboardAccess, public ClipboardWriting {
public:
    // What marks a transient write here.
    static inline const QString transientMark = QStringLiteral("transient");

    int changeCount() const override
    {
        ++countReads;
        return count;
    }
    std::optional<QString> readString() const
    {
        if (silent)
            return std::nullopt;
        for (const PasteboardSnapshot::Entry &entry : contents.items.value(0)) {
            if (entry.type == "text/plain")
                return QString::fromUtf8(entry.data);
        }
        return QString();
    }
    std::optional<QByteArray> readHtml() const
    {
        if (silent)
            return std::nullopt;
        for (const PasteboardSnapshot::Entry &entry : contents.items.value(0)) {
            if (entry.type == "text/html")
                return entry.data;
        }
        return std::nullopt;
    }
    // As the desktop's clipboard reads a copy: no text where no plain text is offered, none past
    // its bound, none from a silent owner, each saying which.
    QCoro::Task<CopiedContents> readCopy(qsizetype htmlBytes) const override
    {
        CopiedContents copied;
        if (silent) {
            copied.noText = CopiedContents::NoText::notHandedOver;
            co_return copied;
        }
        const QList<PasteboardSnapshot::Entry> entries = contents.items.value(0);
        const auto text = std::find_if(entries.begin(), entries.end(), [](const auto &e) { return e.type == "text/plain"; });
        if (text == entries.end()) {
            copied.noText = CopiedContents::NoText::notOffered;
            co_return copied;
        }
        if (text->data.size() > maxCopiedTextBytes) {
            copied.noText = CopiedContents::NoText::tooLarge;
            co_return copied;
        }
        copied.text = QString::fromUtf8(text->data);
        if (!copied.text->isEmpty() && htmlBytes > 0)
            copied.html = readHtml();
        if (copied.html && copied.html->size() > htmlBytes)
            copied.html.reset();
        co_return copied;
    }
    using PasteboardAccess::writeTransient;
    void writeTransient(const QString &text, const std::optional<QByteArray> &html) override
    {
        contents.items = {{{"text/plain", text.toUtf8()}, {transientMark, {}}}};
        if (html)
            contents.items[0].insert(1, {"text/html", *html});
        silent = false;
        requests.clear();
        owner = std::nullopt;
        ++count;
    }
    void write(const QString &text) override
    {
        contents.items = {{{"text/plain", text.toUtf8()}}};
        silent = false;
        ++count;
    }
    QCoro::Task<std::optional<PasteboardSnapshot>> snapshot() const override
    {
        if (silent)
            co_return std::nullopt;
        co_return contents;
    }
    void restore(const PasteboardSnapshot &snapshot) override
    {
        contents = snapshot;
        silent = false;
        owner = std::nullopt;
        ++count;
    }
    int contentRequestsBy(qint32 pid) const override
    {
        if (onRequestsRead)
            onRequestsRead();
        return requests.value(pid);
    }
    std::optional<qint32> ownerPid() const override { return owner; }

    // Another application puts `text` on the clipboard, and `html` beside it where given.
    void copiedBy(qint32 pid, const QString &text, const std::optional<QByteArray> &html = std::nullopt)
    {
        contents.items = {{{"text/plain", text.toUtf8()}}};
        if (html)
            contents.items[0].append({"text/html", *html});
        owner = pid;
        ++count;
    }

    PasteboardSnapshot contents;
    bool silent = false;
    QHash<qint32, int> requests; // by process, since the last transient write
    std::function<void()> onRequestsRead; // e.g. a target that asks for the paste at some moment
    std::optional<qint32> owner; // another application's process owning the clipboard
    int count = 0;
    mutable int countReads = 0;
};

} // namespace ww::test
