#pragma once

#include "app/ports/ClipboardWriting.h"
#include "app/ports/PasteboardAccess.h"

#include <QClipboard>
#include <QObject>

#include <memory>

namespace ww {

namespace x11 {
class ClipboardRequestWatch;
class SelectionSnapshotReader;
enum class Selection;
} // namespace x11

// The clipboard (or the primary selection) through QClipboard. The change count is raised on every
// change Qt reports. A snapshot keeps every format another owner offers with its bytes, read off
// the event loop within its bounds of time, formats and bytes, or is none when one of them could
// not be read or a bound was passed; a copy's text and HTML are read the same way. An owner that does not answer a read of its text within half
// a second gives no text instead of stalling the event loop; each read asks it again.
// While this program owns the clipboard it sees which X clients ask for the contents. It is also
// the clipboard a correction is left on for the user.
class X11Clipboard final : public QObject, public PasteboardAccess, public ClipboardWriting {
    Q_OBJECT

public:
    explicit X11Clipboard(QClipboard::Mode mode = QClipboard::Clipboard, QObject *parent = nullptr);
    ~X11Clipboard() override;

    int changeCount() const override { return changeCount_; }
    // Nothing when the owner did not hand its contents over in time; empty where they hold no text.
    std::optional<QString> readString() const;
    // The HTML flavour's bytes as the owner gave them, when it offers one.
    std::optional<QByteArray> readHtml() const;
    QCoro::Task<CopiedContents> readCopy(qsizetype htmlBytes) const override;
    using PasteboardAccess::writeTransient;
    void writeTransient(const QString &text, const std::optional<QByteArray> &html) override;
    QCoro::Task<std::optional<PasteboardSnapshot>> snapshot() const override;
    void restore(const PasteboardSnapshot &snapshot) override;
    int contentRequestsBy(qint32 pid) const override;
    std::optional<qint32> ownerPid() const override;
    // Replaces everything on the clipboard with plain text only, unmarked: this text is for the user.
    void write(const QString &text) override;

private:
    bool ownsIt() const;
    PasteboardSnapshot heldSnapshot() const;
    x11::Selection selection() const;
    bool ownerAnswers() const;

    QClipboard::Mode mode_;
    int changeCount_ = 0;
    std::unique_ptr<x11::ClipboardRequestWatch> requests_; // the clipboard only
    std::unique_ptr<x11::SelectionSnapshotReader> reader_;
};

} // namespace ww
