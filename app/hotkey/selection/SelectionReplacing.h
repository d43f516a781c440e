#pragma once

#include "app/ports/AXTextField.h"
#include "app/ports/PasteboardAccess.h"
#include "app/ports/SelectionSource.h"
#include "app/ports/TargetApp.h"
#include "core/async/Cancellation.h"

#include <QCoroTask>
#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace ww {

// How a write-back over the selection ended, when it did not throw.
enum class ReplaceOutcome {
    applied, // set in place and confirmed, or pasted: the target took the text and, where it can be read, shows it in place of the selection
    unchanged, // the selection already equalled the text
    unverified, // set in place or pasted, but the change could not be confirmed: the field could not be read back
    notRestored, // the write in place went wrong and the field could not be brought back to the original
    notWritten, // not written: no paste may reach the window, or the field does not show the paste; the caller keeps it on the clipboard
};

// What is written over a selection: its text, and the same text as HTML where the selection was
// copied as HTML (a paste then gives both flavours, so a rich editor keeps its links and styles).
struct Replacement {
    Replacement(QString text, std::optional<QByteArray> html = std::nullopt) // NOLINT: a plain text is one
        : text(std::move(text)), html(std::move(html))
    {
    }
    QString text;
    std::optional<QByteArray> html;
};

// Writes a text over the selection of another application, in place or by a simulated paste.
class SelectionReplacing {
public:
    virtual ~SelectionReplacing() = default;
    // Throws PasteError (focus changed, paste events not made, clipboard unreadable, paste not taken) or
    // OperationCancelled when `cancel` fired before anything was written. Without a snapshot the
    // service takes one itself before it borrows the clipboard, and does not paste when it cannot;
    // the user's clipboard is always put back.
    virtual QCoro::Task<ReplaceOutcome> replaceSelection(TargetApp app, QString original, SelectionSource source,
                                                         std::optional<FocusToken> focus, Replacement newText,
                                                         std::shared_ptr<const PasteboardSnapshot> snapshot,
                                                         CancellationToken cancel = {}) = 0;
};

} // namespace ww
