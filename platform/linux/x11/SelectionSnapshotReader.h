#pragma once

#include "app/ports/PasteboardAccess.h"
#include "platform/linux/x11/SelectionOwnerProbe.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace ww::x11 {

// What one snapshot may take; past any of these bounds there is none.
struct SnapshotBounds {
    std::chrono::milliseconds answer{500}; // for each answer of the owner
    std::chrono::milliseconds whole{1000};
    int formats = 256;
    // Twice a 4K screen's picture unpacked; the snapshot is held through a correction and its bytes
    // are copied again to put them back.
    qsizetype bytes = qsizetype{64} * 1024 * 1024;
};

// What a read of a copy's text and HTML may take; a format past its bound of time or bytes is none,
// and no more of it is read than its bound.
struct CopyBounds {
    std::chrono::milliseconds answer{1500}; // for each answer of the owner
    std::chrono::milliseconds whole{3000};
    qsizetype textBytes = 0;
    qsizetype htmlBytes = 0; // 0: no HTML is asked for
};

// Whether a format names contents, not the transfer (TARGETS, MULTIPLE, …) nor Qt's image alias.
bool isClipboardContent(const QString &format);

// Reads what the owner of a selection offers, each format as the owner gave it, on a connection and
// a thread of its own: a slow, stalled or huge owner never holds the event loop. A snapshot is every
// format, whole or nothing: nothing when an answer did not come in time or a bound was passed. A
// copy is its text and HTML, each on its own.
class SelectionSnapshotReader {
public:
    SelectionSnapshotReader() = default;
    // Stops the reads still going and waits for their threads.
    ~SelectionSnapshotReader();
    SelectionSnapshotReader(const SelectionSnapshotReader &) = delete;
    SelectionSnapshotReader &operator=(const SelectionSnapshotReader &) = delete;

    // Reads from the X server `displayName`; the future ends with the snapshot, or none.
    QFuture<std::optional<PasteboardSnapshot>> read(QByteArray displayName, Selection selection, SnapshotBounds bounds);
    // The same for the plain text and then, where there is text, the HTML.
    QFuture<CopiedContents> readCopy(QByteArray displayName, Selection selection, CopyBounds bounds);

private:
    template <typename Result, typename ReadOnThread>
    QFuture<Result> start(ReadOnThread readOnThread);

    struct Read {
        std::shared_ptr<std::atomic_bool> done;
        std::jthread thread;
    };
    std::vector<Read> reads_;
};

// The read itself, on the calling thread, for at most `bounds.whole`; none once `stop` is asked.
std::optional<PasteboardSnapshot> readSelectionSnapshot(const QByteArray &displayName, Selection selection,
                                                       const SnapshotBounds &bounds, std::stop_token stop);

// The copy's read itself, on the calling thread; nothing more once `stop` is asked.
CopiedContents readCopiedContents(const QByteArray &displayName, Selection selection, const CopyBounds &bounds,
                                  std::stop_token stop);

} // namespace ww::x11
