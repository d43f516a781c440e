#include "app/flow/selection/SelectionService.h"

#include "app/flow/pasteboard/PasteboardChange.h"

namespace ww {

namespace {

constexpr int copyTimeoutMs = 600;
constexpr int copyPollMs = 20;
constexpr quint16 virtualKeyC = 8;

std::optional<SelectionReadResult> readThroughAccessibility(const AccessibilityClient &accessibility, const TargetApp &app)
{
    const std::shared_ptr<AXTextField> field = accessibility.focusedField(app);
    if (!field)
        return std::nullopt;
    // Embedded objects read as U+FFFC instead of their words: only the copy gives the whole text.
    std::optional<QString> text = field->selectedText();
    if (!text || text->isEmpty() || holdsEmbeddedObject(*text))
        return std::nullopt;
    return SelectionReadResult::selection(std::move(*text), SelectionSource::accessibility,
                                          focusTokenOf(accessibility, app));
}

void restoreIfChanged(PasteboardAccess &pasteboard, const PasteboardSnapshot &snapshot, int startCount)
{
    if (pasteboard.changeCount() != startCount)
        pasteboard.restore(snapshot);
}

QCoro::Task<SelectionReadResult> copySelection(SelectionCollaborators parts, CancellationToken cancel)
{
    if (cancel.isCancelled())
        co_return SelectionReadResult::unreadable(QStringLiteral("Cancelled"));
    PasteboardAccess &pasteboard = *parts.pasteboard;
    // A copy replaces the user's clipboard: never without the means to put it back.
    const std::optional<PasteboardSnapshot> saved = pasteboard.snapshot();
    if (!saved)
        co_return SelectionReadResult::unreadable(QStringLiteral("Could not read the clipboard"));
    const PasteboardSnapshot &snapshot = *saved;
    const int startCount = pasteboard.changeCount();

    // From here on the user's clipboard is borrowed: every path puts it back, and nothing cuts
    // the wait short.
    if (!co_await parts.keyPoster->postCommand(u'c', virtualKeyC)) {
        restoreIfChanged(pasteboard, snapshot, startCount);
        co_return SelectionReadResult::unreadable(QStringLiteral("Could not send Cmd+C"));
    }
    if (co_await waitForPasteboardChange(pasteboard, startCount, copyTimeoutMs, copyPollMs, *parts.sleeper)) {
        std::optional<QString> text = pasteboard.readString();
        if (text && !text->isEmpty()) {
            restoreIfChanged(pasteboard, snapshot, startCount);
            co_return SelectionReadResult::selection(std::move(*text), SelectionSource::clipboardFallback, std::nullopt);
        }
    }
    restoreIfChanged(pasteboard, snapshot, startCount);
    co_return SelectionReadResult::empty();
}

// A window no copy shortcut reaches (a native Wayland window): a field that reads with nothing
// selected is an empty selection, else the primary selection is the copy, where the desktop shares it.
SelectionReadResult readWithoutKeys(const SelectionCollaborators &parts, const TargetApp &app,
                                    const std::optional<FocusToken> &focus)
{
    const std::shared_ptr<AXTextField> field = parts.accessibility->focusedField(app);
    const std::optional<QString> selected = field ? field->selectedText() : std::nullopt;
    if (selected && selected->isEmpty())
        return SelectionReadResult::empty();
    std::optional<QString> primary = parts.primarySelection();
    if (!primary || primary->isEmpty())
        return SelectionReadResult::unreadable(QStringLiteral("No copy reaches a Wayland window"));
    return SelectionReadResult::selection(std::move(*primary), SelectionSource::clipboardFallback, focus);
}

QCoro::Task<SelectionReadResult> readSelection(SelectionCollaborators parts, TargetApp app, CancellationToken cancel)
{
    if (app.pid == parts.ownPid)
        co_return co_await copySelection(parts, cancel);

    AccessibilityClient &accessibility = *parts.accessibility;
    // No per-application accessibility switch exists here, so a field that hides its text is copied.
    if (std::optional<SelectionReadResult> read = readThroughAccessibility(accessibility, app))
        co_return std::move(*read);

    // The element focused before the copy is where the paste must land later.
    const std::optional<FocusToken> focus = focusTokenOf(accessibility, app);
    if (!parts.keysReach(app))
        co_return readWithoutKeys(parts, app, focus);
    const SelectionReadResult copied = co_await copySelection(parts, cancel);
    if (copied.kind() != SelectionReadResult::Kind::selection)
        co_return copied;
    co_return SelectionReadResult::selection(copied.text(), SelectionSource::clipboardFallback, focus);
}

std::optional<TextRange> selectedRangeOf(const AccessibilityClient &accessibility, const TargetApp &app)
{
    const std::shared_ptr<AXTextField> field = accessibility.focusedField(app);
    return field ? field->selectedTextRange() : std::nullopt;
}

} // namespace

SelectionService::SelectionService(SelectionCollaborators parts) : parts_(std::move(parts)) {}

std::optional<TargetApp> SelectionService::frontmostApp() const
{
    return parts_.frontmostProvider->frontmostApp();
}

QCoro::Task<SelectionReadResult> SelectionService::read(TargetApp app, CancellationToken cancel)
{
    return readSelection(parts_, std::move(app), std::move(cancel));
}

std::optional<TextRange> SelectionService::selectedRange(const TargetApp &app) const
{
    return selectedRangeOf(*parts_.accessibility, app);
}

QCoro::Task<SelectionReadResult> SelectionService::captureViaCopy(CancellationToken cancel)
{
    return copySelection(parts_, std::move(cancel));
}

} // namespace ww
