#include "app/flow/selection/PasteService.h"

#include "core/async/Sleep.h"

#include <chrono>

namespace ww {

namespace {

constexpr int pasteReadTimeMs = 450; // for the target to take the text off the clipboard
constexpr quint16 virtualKeyV = 9;

void throwIfCancelled(const CancellationToken &cancel)
{
    if (cancel.isCancelled())
        throw OperationCancelled();
}

bool isFrontmost(const SelectionCollaborators &parts, qint32 pid)
{
    const std::optional<TargetApp> frontmost = parts.frontmostProvider->frontmostApp();
    return frontmost && frontmost->pid == pid;
}

void requireFrontmost(const SelectionCollaborators &parts, qint32 pid)
{
    if (!isFrontmost(parts, pid))
        throw PasteError::focusChanged();
}

void verifyFocusOf(const SelectionCollaborators &parts, const TargetApp &app, const std::optional<FocusToken> &focus)
{
    if (!focus)
        return;
    const std::optional<FocusToken> now = focusTokenOf(*parts.accessibility, app);
    if (now && *now != *focus)
        throw PasteError::focusChanged();
}

void verifyFrontmostOf(const SelectionCollaborators &parts, qint32 pid, bool isOtherApp)
{
    if (isOtherApp) {
        const std::optional<std::int32_t> focused = parts.accessibility->focusedApplicationPID();
        if (focused && *focused != pid)
            throw PasteError::focusChanged();
    }
    requireFrontmost(parts, pid);
}

// Lets the work queued on the event loop run before the next checks.
QCoro::Task<> yieldOnce()
{
    co_await sleepFor(std::chrono::milliseconds(0));
}

std::optional<ReplaceOutcome> replaceInPlace(const SelectionCollaborators &parts, const TargetApp &app,
                                             const QString &original, SelectionSource source,
                                             const std::optional<FocusToken> &focus, const QString &newText)
{
    switch (parts.accessibility->replaceSelectedText(app, original, source, focus, newText)) {
    case AXReplaceResult::selectionChanged:
        throw PasteError::focusChanged();
    case AXReplaceResult::applied:
        return ReplaceOutcome::applied;
    case AXReplaceResult::unchanged:
        return ReplaceOutcome::unchanged;
    case AXReplaceResult::unverified:
        return ReplaceOutcome::unverified;
    case AXReplaceResult::unsupported:
        break;
    }
    return std::nullopt;
}

// Pastes `newText` and puts `saved` back on the clipboard whatever happens once it was borrowed.
QCoro::Task<ReplaceOutcome> paste(SelectionCollaborators parts, qint32 pid, QString newText,
                                  std::shared_ptr<const PasteboardSnapshot> saved)
{
    PasteboardAccess &pasteboard = *parts.pasteboard;
    pasteboard.writeTransient(newText);
    bool posted = false;
    try {
        posted = co_await parts.keyPoster->postCommand(u'v', virtualKeyV);
        if (posted)
            co_await parts.sleeper->sleep(pasteReadTimeMs);
    } catch (...) {
        pasteboard.restore(*saved);
        throw;
    }
    pasteboard.restore(*saved);
    if (!posted) {
        // The poster also refuses when another window took the focus while it waited for the
        // user's keys to come up: say so rather than blame the key events.
        if (!isFrontmost(parts, pid))
            throw PasteError::focusChanged();
        throw PasteError::eventPostFailed();
    }
    co_return ReplaceOutcome::applied;
}

QCoro::Task<ReplaceOutcome> writeBack(SelectionCollaborators parts, TargetApp app, QString original,
                                      SelectionSource source, std::optional<FocusToken> focus, QString newText,
                                      std::shared_ptr<const PasteboardSnapshot> snapshot, CancellationToken cancel)
{
    const bool otherApp = app.pid != parts.ownPid;

    // In place.
    throwIfCancelled(cancel);
    requireFrontmost(parts, app.pid);
    if (otherApp) {
        verifyFocusOf(parts, app, focus);
        if (!parts.accessibility->needsManualAccessibility(app.bundleId, app.pid)) {
            if (const std::optional<ReplaceOutcome> outcome = replaceInPlace(parts, app, original, source, focus, newText))
                co_return *outcome;
        }
        // No paste shortcut reaches a native Wayland window: the text stays for the user to paste.
        if (!parts.keysReach(app))
            co_return ReplaceOutcome::notWritten;
    }

    // Before the paste: still the same place, and the same selection.
    co_await yieldOnce();
    throwIfCancelled(cancel);
    requireFrontmost(parts, app.pid);
    if (otherApp) {
        verifyFocusOf(parts, app, focus);
        const std::shared_ptr<AXTextField> field = parts.accessibility->focusedField(app);
        const std::optional<QString> current = field ? field->selectedText() : std::nullopt;
        if (parts.accessibility->selectionDiffers(current, original, source == SelectionSource::clipboardFallback))
            throw PasteError::focusChanged();
    }
    if (!snapshot) {
        std::optional<PasteboardSnapshot> taken = parts.pasteboard->snapshot();
        if (!taken)
            throw PasteError::clipboardUnreadable();
        snapshot = std::make_shared<const PasteboardSnapshot>(std::move(*taken));
    }

    // The paste.
    co_await yieldOnce();
    throwIfCancelled(cancel);
    verifyFrontmostOf(parts, app.pid, otherApp);
    co_return co_await paste(std::move(parts), app.pid, std::move(newText), std::move(snapshot));
}

} // namespace

PasteService::PasteService(SelectionCollaborators parts) : parts_(std::move(parts)) {}

QCoro::Task<ReplaceOutcome> PasteService::replaceSelection(TargetApp app, QString original, SelectionSource source,
                                                           std::optional<FocusToken> focus, QString newText,
                                                           std::shared_ptr<const PasteboardSnapshot> snapshot,
                                                           CancellationToken cancel)
{
    return writeBack(parts_, std::move(app), std::move(original), source, std::move(focus), std::move(newText),
                     std::move(snapshot), std::move(cancel));
}

void PasteService::verifyFocus(const TargetApp &app, const std::optional<FocusToken> &focus) const
{
    verifyFocusOf(parts_, app, focus);
}

void PasteService::verifyFrontmost(qint32 pid, bool isOtherApp) const
{
    verifyFrontmostOf(parts_, pid, isOtherApp);
}

} // namespace ww
