#pragma once

#include "app/hotkey/selection/PasteError.h"
#include "app/hotkey/selection/SelectionCollaborators.h"
#include "app/hotkey/selection/SelectionReplacing.h"

namespace ww {

// Writes a text over the selection of another application: in place through accessibility when
// the field allows it and the change can be confirmed, else by a paste of the text (marked
// transient). The user's clipboard is put back once the target's own windows asked for the text;
// a busy target that has not asked yet keeps the text on the clipboard for a bounded while, so
// that a paste it runs late never brings the user's old clipboard. A target that never asks, or
// whose field shows the selection gone, gets nothing (`notTaken`). Where the field can be read, it
// must show its text before with the selection replaced by the paste: one that reads otherwise ends
// as `notWritten`, one that cannot be read back (or another element focused instead) as
// `unverified`. Another application that takes the clipboard meanwhile keeps it. Before each write
// it checks that the application, its focused element and its selection are still the ones that
// were read; another element focused in the target counts only once the target's focus settled
// there (an application getting the keyboard back tells it on its window first). A window no paste may reach (a native Wayland window, a terminal) ends as `notWritten`
// when it cannot be written in place. No retry.
class PasteService final : public SelectionReplacing {
public:
    explicit PasteService(SelectionCollaborators parts);

    QCoro::Task<ReplaceOutcome> replaceSelection(TargetApp app, QString original, SelectionSource source,
                                                 std::optional<FocusToken> focus, Replacement newText,
                                                 std::shared_ptr<const PasteboardSnapshot> snapshot,
                                                 CancellationToken cancel = {}) override;

    // Throws PasteError::focusChanged when a token is given and the app's focused field is
    // another element; no token, or no focused field, passes.
    void verifyFocus(const TargetApp &app, const std::optional<FocusToken> &focus) const;
    // Throws PasteError::focusChanged unless the frontmost application has `pid` and, for another
    // application, the application focused for accessibility (when known) has it too.
    void verifyFrontmost(qint32 pid, bool isOtherApp) const;

private:
    SelectionCollaborators parts_;
};

} // namespace ww
