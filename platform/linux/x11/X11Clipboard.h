#pragma once

#include "app/ports/ClipboardWriting.h"
#include "app/ports/PasteboardAccess.h"

#include <QClipboard>
#include <QObject>

namespace ww {

// The clipboard (or the primary selection) through QClipboard. The change count is raised on every
// change Qt reports. A snapshot keeps every format the owner offers with its bytes; an owner that
// does not answer within half a second gives no snapshot and no text (until the clipboard changes)
// instead of stalling the event loop. It is also the clipboard a correction is left on for the user.
class X11Clipboard final : public QObject, public PasteboardAccess, public ClipboardWriting {
    Q_OBJECT

public:
    explicit X11Clipboard(QClipboard::Mode mode = QClipboard::Clipboard, QObject *parent = nullptr);

    int changeCount() const override { return changeCount_; }
    std::optional<QString> readString() const override;
    void writeTransient(const QString &text) override;
    std::optional<PasteboardSnapshot> snapshot() const override;
    void restore(const PasteboardSnapshot &snapshot) override;
    // Replaces everything on the clipboard with plain text only, unmarked: this text is for the user.
    void write(const QString &text) override;

private:
    bool ownerAnswers() const;

    QClipboard::Mode mode_;
    int changeCount_ = 0;
    mutable std::optional<int> silentSince_; // the change count at which the owner did not answer
};

} // namespace ww
