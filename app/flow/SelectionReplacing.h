#pragma once

#include "app/flow/AXTextField.h"
#include "app/flow/Accessibility.h"
#include "app/flow/TargetApp.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace ww {

class PasteboardSnapshot;

// How a write-back over the selection ended, when it did not throw.
enum class ReplaceOutcome { applied, unchanged, unverified };

// Writes a text over the selection of another application, in place or by a simulated paste.
class SelectionReplacing {
public:
    virtual ~SelectionReplacing() = default;
    // Throws when the focus changed, the paste could not be posted or the task was cancelled.
    // Without a snapshot the service takes one itself before it borrows the clipboard.
    virtual QCoro::Task<ReplaceOutcome> replaceSelection(TargetApp app, QString original, SelectionSource source,
                                                         std::optional<FocusToken> focus, QString newText,
                                                         std::shared_ptr<const PasteboardSnapshot> snapshot) = 0;
};

} // namespace ww
