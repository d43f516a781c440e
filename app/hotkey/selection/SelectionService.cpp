#include "app/hotkey/selection/SelectionService.h"

#include "app/hotkey/pasteboard/PasteboardChange.h"
#include "core/async/Spawn.h"
#include "core/html/HtmlWordEdit.h"
#include "core/text/TextWhitespace.h"

#include <QCoreApplication>

#include <utility>

namespace ww {

namespace {

constexpr int copyTimeoutMs = 600;
// A target that shows a selection but is slow to answer the copy is given this long in all.
constexpr int slowCopyTimeoutMs = 3000;
constexpr int copyPollMs = 20;
// A copy the target makes this long after the shortcut is still its late answer to it.
constexpr int lateCopyBoundMs = 5000;
constexpr int lateCopyPollMs = 50;
// The X key code of "c" on a U.S. keyboard, when no layout maps the letter.
constexpr quint16 keyCodeOfC = 54;

std::optional<SelectionReadResult> readThroughAccessibility(const AccessibilityClient &accessibility, const TargetApp &app)
{
    const std::shared_ptr<AXTextField> field = accessibility.focusedField(app);
    if (!field)
        return std::nullopt;
    // Embedded objects read as U+FFFC instead of their words: only the copy gives the whole text. A
    // read of whitespace alone (a terminal reports the offsets of a selected line's break) is no
    // selection either: the next source is asked.
    std::optional<QString> text = field->selectedText();
    if (!text || isBlank(*text) || holdsEmbeddedObject(*text))
        return std::nullopt;
    // The token of the field just read: where its selection stands maps by that read.
    return SelectionReadResult::selection(std::move(*text), SelectionSource::accessibility,
                                          FocusToken{field->identity(), field->selectedTextRange()});
}

// The element focused now, where its selection shows `copied`: where a copy found the selection
// when no element could be held to before it.
std::optional<FocusToken> tokenOfFieldShowing(const AccessibilityClient &accessibility, const TargetApp &app,
                                              const QString &copied)
{
    const std::shared_ptr<AXTextField> field = accessibility.focusedField(app);
    const std::optional<QString> selected = field ? field->selectedText() : std::nullopt;
    if (!selected || selected->isEmpty() || accessibility.selectionDiffers(selected, copied, true))
        return std::nullopt;
    return FocusToken{field->identity(), field->selectedTextRange()};
}

// The target's copy can replace the user's clipboard after it went back: one that came too late to
// be read, or a second one some applications make for one shortcut. Every change of owner to the
// target's windows within the bound, holding the words it copied or shows as selected (any words
// where it showed none), is that copy, and the user's clipboard goes back each time. Another owner
// (a paste of this program's too), or other words from the target, end the watch.
QCoro::Task<> guardAgainstLateCopy(SelectionCollaborators parts, TargetApp app, std::shared_ptr<ClipboardLoan> loan,
                                   int startCount, int waitedMs, std::optional<QString> expectedWords,
                                   std::function<void()> answeredLate, CancellationToken cancel)
{
    PasteboardAccess &pasteboard = *parts.pasteboard;
    int seen = startCount;
    for (int waited = waitedMs; waited < lateCopyBoundMs; waited += lateCopyPollMs) {
        if (cancel.isCancelled() || loan->programEnding())
            co_return;
        co_await parts.sleeper->sleep(lateCopyPollMs, cancel);
        if (cancel.isCancelled() || loan->programEnding())
            co_return;
        if (pasteboard.changeCount() == seen)
            continue;
        // Someone else's change, this program's paste among them: the clipboard is theirs now, and
        // never put back under a paste.
        if (pasteboard.ownerPid() != app.pid)
            co_return;
        const CopiedContents late = co_await pasteboard.readCopy(0);
        const std::optional<QString> &copied = late.text;
        if (cancel.isCancelled() || loan->programEnding())
            co_return;
        if (!copied || copied->isEmpty() || (expectedWords && *copied != *expectedWords))
            co_return;
        loan->repay();
        seen = pasteboard.changeCount();
        if (answeredLate)
            std::exchange(answeredLate, nullptr)(); // told once
    }
}

// Watches the target's copies after the read, until the next read or the service's end.
void watchForLateCopies(const SelectionCollaborators &parts, const TargetApp &app, std::shared_ptr<ClipboardLoan> loan,
                        int startCount, int waitedMs, std::optional<QString> expectedWords,
                        std::function<void()> answeredLate, LateCopyGuard &guard)
{
    guard.task = spawn([parts, app, loan = std::move(loan), startCount, waitedMs, expectedWords = std::move(expectedWords),
                        answeredLate = std::move(answeredLate)](CancellationToken stop) {
        return guardAgainstLateCopy(parts, app, loan, startCount, waitedMs, expectedWords, answeredLate,
                                    std::move(stop));
    });
}

QCoro::Task<SelectionReadResult> copySelection(SelectionCollaborators parts, TargetApp app, CancellationToken cancel,
                                               std::shared_ptr<LateCopyGuard> guard)
{
    if (cancel.isCancelled() || parts.loans->programEnding())
        co_return SelectionReadResult::unreadable(UnreadableReason::cancelled);
    PasteboardAccess &pasteboard = *parts.pasteboard;
    // A copy replaces the user's clipboard: never without the means to put it back.
    const std::optional<PasteboardSnapshot> saved = co_await pasteboard.snapshot();
    if (cancel.isCancelled() || parts.loans->programEnding())
        co_return SelectionReadResult::unreadable(UnreadableReason::cancelled);
    if (!saved)
        co_return SelectionReadResult::unreadable(UnreadableReason::clipboardUnreadable);
    const PasteboardSnapshot &snapshot = *saved;
    const int startCount = pasteboard.changeCount();
    const auto loan = std::make_shared<ClipboardLoan>(
        parts.loans->open(parts.pasteboard, std::make_shared<const PasteboardSnapshot>(snapshot)));
    // What the target shows as selected, where it does: a reason to wait for a slow copy.
    std::optional<QString> selectedWords;
    if (app.pid != parts.ownPid)
        selectedWords = parts.primarySelection->primarySelection(app);
    if (selectedWords && selectedWords->isEmpty())
        selectedWords.reset();

    // From here on the user's clipboard is borrowed: every path puts it back, and only the
    // program's end cuts the wait short.
    const bool posted = co_await parts.keyPoster->postCommand(u'c', keyCodeOfC);
    if (!posted) {
        loan->repay();
        co_return SelectionReadResult::unreadable(UnreadableReason::keysNotSent);
    }
    const int timeoutMs = selectedWords ? slowCopyTimeoutMs : copyTimeoutMs;
    const CancellationToken programEnd = parts.loans->endToken();
    const bool copied
        = co_await waitForPasteboardChange(pasteboard, startCount, timeoutMs, copyPollMs, *parts.sleeper, programEnd);
    // Put back already at the program's end: the clipboard holds the user's words, not the copy.
    if (loan->programEnding())
        co_return SelectionReadResult::unreadable(UnreadableReason::cancelled);
    if (copied) {
        // Kept only where its words can be edited: a fragment too large is pasted as plain text.
        CopiedContents read = co_await pasteboard.readCopy(maxHtmlBytes);
        std::optional<QString> &text = read.text;
        std::optional<QByteArray> &html = read.html;
        if (loan->programEnding())
            co_return SelectionReadResult::unreadable(UnreadableReason::cancelled);
        loan->repay();
        if (app.pid != parts.ownPid && text && !text->isEmpty())
            watchForLateCopies(parts, app, loan, pasteboard.changeCount(), 0, *text, nullptr, *guard);
        if (html && html->isEmpty())
            html.reset();
        if (text && !text->isEmpty())
            co_return SelectionReadResult::selection(std::move(*text), SelectionSource::clipboardFallback, std::nullopt,
                                                     std::move(html));
        if (text)
            co_return SelectionReadResult::empty();
        switch (read.noText) {
        case CopiedContents::NoText::notHandedOver:
            // Something was copied, so something was selected: the application was only too slow.
            co_return SelectionReadResult::unreadable(UnreadableReason::copyNotHandedOver);
        case CopiedContents::NoText::tooLarge:
            co_return SelectionReadResult::unreadable(UnreadableReason::copyTooLong);
        case CopiedContents::NoText::notOffered:
            break; // an image, or formatting without words: no text was selected
        }
        co_return SelectionReadResult::empty();
    }
    if (app.pid != parts.ownPid) {
        // Read from nowhere, the selection was taken for none: a late copy says the application was too slow.
        watchForLateCopies(parts, app, loan, startCount, timeoutMs, selectedWords,
                           selectedWords ? nullptr : guard->answeredLate, *guard);
    }
    // The shortcut changed no clipboard, yet the target shows its selection: that is what it holds.
    if (selectedWords)
        co_return SelectionReadResult::copyUnanswered(std::move(*selectedWords), std::nullopt);
    co_return SelectionReadResult::empty();
}

// A window no copy shortcut may reach (a terminal, a native Wayland window), whose focused element
// showed no selected text: the primary selection is the copy, where the target holds it or the
// desktop shares it. A terminal's element can read as empty while its selection stands in its own
// primary selection; a native window's empty field is empty, as the shared one may be another's.
SelectionReadResult readWithoutKeys(const SelectionCollaborators &parts, const TargetApp &app,
                                    const std::optional<FocusToken> &focus, KeyReach reach)
{
    const std::shared_ptr<AXTextField> field = parts.accessibility->focusedField(app);
    const std::optional<QString> selected = field ? field->selectedText() : std::nullopt;
    const bool showsNone = selected && selected->isEmpty();
    if (showsNone && reach != KeyReach::terminal)
        return SelectionReadResult::empty();
    std::optional<QString> primary = parts.primarySelection->primarySelection(app);
    if (primary && !primary->isEmpty())
        return SelectionReadResult::selection(std::move(*primary), SelectionSource::clipboardFallback, focus);
    if (showsNone)
        return SelectionReadResult::empty();
    return SelectionReadResult::unreadable(reach == KeyReach::terminal ? UnreadableReason::terminalGaveNothing
                                                                       : UnreadableReason::windowGaveNothing);
}

QCoro::Task<SelectionReadResult> readSelection(SelectionCollaborators parts, TargetApp app, CancellationToken cancel,
                                               std::shared_ptr<LateCopyGuard> guard)
{
    if (app.pid == parts.ownPid)
        co_return co_await copySelection(parts, app, cancel, guard);

    AccessibilityClient &accessibility = *parts.accessibility;
    // No per-application accessibility switch exists here, so a field that hides its text is copied.
    if (std::optional<SelectionReadResult> read = readThroughAccessibility(accessibility, app))
        co_return std::move(*read);

    // The element focused before the copy is where the paste must land later.
    std::optional<FocusToken> focus = focusTokenOf(accessibility, app);
    if (const KeyReach reach = parts.keyReach->reach(app); reach != KeyReach::reaches)
        co_return readWithoutKeys(parts, app, focus, reach);
    const SelectionReadResult copied = co_await copySelection(parts, app, cancel, guard);
    if (copied.kind() != SelectionReadResult::Kind::selection)
        co_return copied;
    if (copied.keysUnanswered())
        co_return SelectionReadResult::copyUnanswered(copied.text(), focus);
    if (!focus)
        focus = tokenOfFieldShowing(accessibility, app, copied.text());
    co_return SelectionReadResult::selection(copied.text(), SelectionSource::clipboardFallback, focus, copied.html());
}

std::optional<TextRange> selectedRangeOf(const AccessibilityClient &accessibility, const TargetApp &app)
{
    const std::shared_ptr<AXTextField> field = accessibility.focusedField(app);
    return field ? field->selectedTextRange() : std::nullopt;
}

} // namespace

void LateCopyGuard::stop()
{
    if (task)
        task->cancel();
    task.reset();
}

SelectionService::SelectionService(SelectionCollaborators parts)
    : parts_(std::move(parts)), lateCopy_(std::make_shared<LateCopyGuard>())
{
    // Ended as the event loop ends, the watch finishes on the loop's last turns, not as a frame left at exit.
    if (QCoreApplication *application = QCoreApplication::instance())
        stopOnQuit_ = QObject::connect(application, &QCoreApplication::aboutToQuit, [guard = lateCopy_] { guard->stop(); });
}

void SelectionService::whenCopyAnsweredLate(std::function<void()> told)
{
    lateCopy_->answeredLate = std::move(told);
}

SelectionService::~SelectionService()
{
    QObject::disconnect(stopOnQuit_);
    lateCopy_->stop();
}

std::optional<TargetApp> SelectionService::frontmostApp() const
{
    return parts_.frontmostProvider->frontmostApp();
}

QCoro::Task<SelectionReadResult> SelectionService::read(TargetApp app, CancellationToken cancel)
{
    lateCopy_->stop(); // a new read borrows the clipboard anew
    return readSelection(parts_, std::move(app), std::move(cancel), lateCopy_);
}

std::optional<TextRange> SelectionService::selectedRange(const TargetApp &app) const
{
    return selectedRangeOf(*parts_.accessibility, app);
}

} // namespace ww
