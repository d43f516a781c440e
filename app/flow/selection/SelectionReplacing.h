#pragma once

#include "app/ports/AXTextField.h"
#include "app/ports/PasteboardAccess.h"
#include "app/ports/SelectionSource.h"
#include "app/ports/TargetApp.h"
#include "core/async/Cancellation.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace ww {

// How a write-back over the selection ended, when it did not throw.
enum class ReplaceOutcome {
    applied, // set in place and confirmed, or the paste was posted
    unchanged, // the selection already equalled the text
    unverified, // set in place, but the change could not be confirmed
    notWritten, // neither in place nor by a paste, which cannot reach the window: the caller keeps it on the clipboard
};

// Writes a text over the selection of another application, in place or by a simulated paste.
class SelectionReplacing {
public:
    virtual ~SelectionReplacing() = default;
    // Throws PasteError (focus changed, paste events not made, clipboard unreadable) or
    // OperationCancelled when `cancel` fired before anything was written. Without a snapshot the
    // service takes one itself before it borrows the clipboard, and does not paste when it cannot;
    // the user's clipboard is always put back.
    virtual QCoro::Task<ReplaceOutcome> replaceSelection(TargetApp app, QString original, SelectionSource source,
                                                         std::optional<FocusToken> focus, QString newText,
                                                         std::shared_ptr<const PasteboardSnapshot> snapshot,
                                                         CancellationToken cancel = {}) = 0;
};

} // namespace ww
