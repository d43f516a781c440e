#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <QCoroTask>

#include <optional>

namespace ww {

// A full copy of the clipboard: every item with every representation's bytes, in offered order.
struct PasteboardSnapshot {
    struct Entry {
        QString type;
        QByteArray data;
        friend bool operator==(const Entry &, const Entry &) = default;
    };
    QList<QList<Entry>> items;
    friend bool operator==(const PasteboardSnapshot &, const PasteboardSnapshot &) = default;
};

// The most of a copy's plain text that is read: far more than a correction takes, whose own bound
// then says the text is too long.
constexpr qsizetype maxCopiedTextBytes = qsizetype{16} * 1024 * 1024;

// What a copy put on the clipboard: its plain text and its HTML, each nothing where the owner offers
// none, did not hand it over in time or it is larger than it may be.
struct CopiedContents {
    // Why there is no text: each asks the user for something else.
    enum class NoText {
        notOffered, // the copy holds no plain text (only an image or HTML), or nobody owns the clipboard
        notHandedOver, // its owner did not hand the text over in time, or the read broke off
        tooLarge, // the text is larger than maxCopiedTextBytes
    };
    std::optional<QString> text;
    std::optional<QByteArray> html;
    NoText noText = NoText::notOffered; // meaningful only without text
};

// The narrow view of the clipboard that the simulated copy and paste borrow.
class PasteboardAccess {
public:
    virtual ~PasteboardAccess() = default;
    // Moves on every change of owner or contents.
    virtual int changeCount() const = 0;
    // The plain text and, where it is not empty and `htmlBytes` is more than 0, the HTML of at most
    // that many bytes, read without holding the event loop and within bounds of time and bytes.
    virtual QCoro::Task<CopiedContents> readCopy(qsizetype htmlBytes) const = 0;
    // Replaces the contents with `text`, and `html` beside it where given, marked so that clipboard
    // managers skip them.
    virtual void writeTransient(const QString &text, const std::optional<QByteArray> &html) = 0;
    void writeTransient(const QString &text) { writeTransient(text, std::nullopt); }
    // Whole or nothing: nothing when any offered format could not be read (an owner that did not
    // answer in time, or offered more than a snapshot holds): such a clipboard must not be
    // borrowed, as it could not be put back. Read without holding the event loop.
    virtual QCoro::Task<std::optional<PasteboardSnapshot>> snapshot() const = 0;
    // Clears the clipboard, then puts back the snapshot's non-empty items.
    virtual void restore(const PasteboardSnapshot &snapshot) = 0;
    // Requests for the contents (not for the list of formats) that windows of process `pid` made
    // since this program last wrote the clipboard: the evidence that a paste was taken. Only the
    // windows the keys go to count (on X, those of their client): any window may claim a process.
    virtual int contentRequestsBy(qint32 pid) const = 0;
    // The process whose window owns the clipboard, when it can be told.
    virtual std::optional<qint32> ownerPid() const = 0;
};

} // namespace ww
