#include "app/hotkey/selection/PasteService.h"

#include "app/hotkey/accessibility/InPlaceReplace.h"
#include "core/async/Sleep.h"

#include <algorithm>
#include <chrono>

namespace ww {

namespace {

// The target takes the text off the clipboard when it asks for it: the user's clipboard is put
// back only once its own windows did, and a little after, yet never sooner than the least wait.
constexpr int pasteLeastWaitMs = 450;
constexpr int pasteTakeBoundMs = 4000;
constexpr int pasteSettleMs = 150;
constexpr int pastePollMs = 20;
// A busy target may still run the paste it was sent: past the take bound the correction stays on
// the clipboard, so the paste never brings the user's old clipboard, until the target takes it or
// its field shows the selection gone; the user's clipboard goes back by this bound at the latest.
constexpr int pasteHoldBoundMs = 15000;
// How often the field is looked at while the correction is held: a target that does not answer
// stalls each look.
constexpr int pasteHoldLookMs = 500;
// The field shows the pasted text once the target has handled the paste; one that cannot tell yet
// (a busy target, a document rebuilding its paragraphs) is given longer.
constexpr int readBackBoundMs = 1000;
constexpr int unreadBoundMs = 3000;
// How long the focus may rest elsewhere in the target before it counts as moved.
constexpr int focusSettleBoundMs = 2000;
// The X key code of "v" on a U.S. keyboard, when no layout maps the letter.
constexpr quint16 keyCodeOfV = 55;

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

// Whether the focus is still on the token's element; no token, or no focused field, passes.
bool focusedOn(const SelectionCollaborators &parts, const TargetApp &app, const std::optional<FocusToken> &focus)
{
    if (!focus)
        return true;
    // The element alone: where its selection stands is the selection checks' to judge.
    const std::shared_ptr<AXTextField> now = parts.accessibility->focusedField(app);
    return !now || now->identity() == focus->element;
}

void verifyFocusOf(const SelectionCollaborators &parts, const TargetApp &app, const std::optional<FocusToken> &focus)
{
    if (!focusedOn(parts, app, focus))
        throw PasteError::focusChanged();
}

// An application that gets the keyboard back (after the shortcut's grab, or as a browser settles on
// its page) tells the focus first on the window around its field and only then on the field again,
// late on a busy machine: another element focused is a move of the focus only while it stays so.
QCoro::Task<> verifyFocusSettled(SelectionCollaborators parts, TargetApp app, std::optional<FocusToken> focus,
                                 CancellationToken cancel)
{
    for (int waited = 0; !focusedOn(parts, app, focus); waited += pastePollMs) {
        if (waited >= focusSettleBoundMs)
            throw PasteError::focusChanged();
        co_await parts.sleeper->sleep(pastePollMs, cancel);
        throwIfCancelled(cancel);
        requireFrontmost(parts, app.pid); // another window in front is a move at once
    }
}

// Whether the selection is no longer the one the user left: other words, none at all, or another
// place. A field that showed no selection when it was read (one that hides it) is not judged by
// its empty selection now.
bool selectionMoved(const SelectionCollaborators &parts, AXTextField *field, const QString &original,
                    SelectionSource source, const std::optional<FocusToken> &focus)
{
    if (!field)
        return false;
    std::optional<QString> current = field->selectedText();
    // A link or an image in it reads as one object character: its words are what was read.
    if (current && holdsEmbeddedObject(*current))
        current = selectedWords(*field);
    if (parts.accessibility->selectionDiffers(current, original, source == SelectionSource::clipboardFallback))
        return true;
    const std::optional<TextRange> then = focus ? focus->selection : std::nullopt;
    const bool hidesSelection = then && then->length == 0;
    if (current && current->isEmpty() && !original.isEmpty() && !hidesSelection)
        return true;
    const std::optional<TextRange> now = field->selectedTextRange();
    return then && now && *now != *then;
}

// Where the paste can be read back: the focused field, and its text before the paste up to the
// selection (`head`) and after it (`tail`). A selection over a document's paragraphs (each an element
// of its own) is only partly in the field: the side it runs on into another element is not known.
// `mustBeSeen`: the target's fields are read through accessibility, so a paste nobody can see there is
// not confirmed.
struct PastePlace {
    std::shared_ptr<AXTextField> field;
    std::optional<QString> head;
    std::optional<QString> tail;
    bool mustBeSeen = false;
    // The field's selection just before the paste, as it said it: another one later is the user's.
    std::optional<TextRange> selection;
};

// Where the selection stands in the field's text `before` when the field does not say: the one place
// that holds `original`, or, for a selection over paragraphs, this paragraph's part of it at its start
// (the last line) or its end (the first line).
std::optional<TextRange> located(const QString &before, const QString &original)
{
    if (original.isEmpty())
        return std::nullopt;
    if (const qsizetype at = before.indexOf(original); at >= 0)
        return before.indexOf(original, at + 1) < 0 ? std::optional(TextRange{at, original.size()}) : std::nullopt;
    const qsizetype firstBreak = original.indexOf(u'\n');
    if (firstBreak < 0)
        return std::nullopt;
    const QStringView lastLine = QStringView(original).sliced(original.lastIndexOf(u'\n') + 1);
    const QStringView firstLine = QStringView(original).left(firstBreak);
    if (!lastLine.isEmpty() && before.startsWith(lastLine))
        return TextRange{0, lastLine.size()};
    if (!firstLine.isEmpty() && before.endsWith(firstLine))
        return TextRange{before.size() - firstLine.size(), firstLine.size()};
    return std::nullopt;
}

PastePlace placeOf(std::shared_ptr<AXTextField> field, const QString &original, bool mustBeSeen)
{
    PastePlace place{std::move(field), std::nullopt, std::nullopt, mustBeSeen, std::nullopt};
    const std::optional<QString> before = place.field ? place.field->value() : std::nullopt;
    if (!before)
        return place;
    std::optional<TextRange> range = place.field->selectedTextRange();
    place.selection = range;
    if (range && (range->location < 0 || range->length < 0 || range->end() > before->size()))
        range = std::nullopt;
    // A field that hides its selection shows the caret at one end of it.
    if (range && range->length == 0 && !original.isEmpty()) {
        if (QStringView(*before).left(range->location).endsWith(original))
            range = TextRange{range->location - original.size(), original.size()};
        else if (QStringView(*before).sliced(range->location).startsWith(original))
            range->length = original.size();
        else
            range = std::nullopt;
    }
    if (!range)
        range = located(*before, original);
    // A link or an image shows in the text as an object character, in the copy as its words.
    if (!range && holdsEmbeddedObject(*before))
        range = placeOfWords(*place.field, *before, original);
    if (!range)
        return place;
    const QStringView part = QStringView(*before).sliced(range->location, range->length);
    // Objects in it (links, a page's paragraphs) may hold the line breaks themselves.
    const bool overElements = !holdsEmbeddedObject(part) && original.count(u'\n') > part.count(u'\n');
    if (!overElements || original.startsWith(part))
        place.head = before->left(range->location);
    if (!overElements || original.endsWith(part))
        place.tail = before->sliced(range->end());
    return place;
}

// Whether `text`, read from `field`, is `head`, then `pasted`, then `tail`; a head or tail not known
// may be anything. A pasted link or image is one object character in the field: its words are read
// in its place. Nothing when such an object cannot be told.
std::optional<bool> reads(AXTextField &field, const QString &text, const std::optional<QString> &head, QStringView pasted,
                          const std::optional<QString> &tail)
{
    const qsizetype from = head ? head->size() : 0;
    const qsizetype to = text.size() - (tail ? tail->size() : 0);
    if (to < from || (head && !text.startsWith(*head)) || (tail && !text.endsWith(*tail)))
        return false;
    const QStringView between = QStringView(text).sliced(from, to - from);
    const bool objects = holdsEmbeddedObject(between);
    std::optional<QString> shown = objects ? wordsIn(field, text, TextRange{from, to - from}) : between.toString();
    if (!shown)
        return std::nullopt;
    QString expected = pasted.toString();
    // A page's paragraphs, each an object of its own, read without the line breaks between them.
    if (objects) {
        shown->remove(u'\n');
        expected.remove(u'\n');
    }
    if (head && tail)
        return canonicallyEqual(*shown, expected);
    if (head)
        return shown->startsWith(expected);
    return tail ? shown->endsWith(expected) : shown->contains(expected);
}

// Whether the field shows its text before the paste with the selection replaced by `newText`: false
// when the field reads otherwise, nothing when it cannot tell (the field cannot be read, or another
// element is focused that does not show the paste). A document holds each paragraph as an element of
// its own: a paste of several lines ends its first line in the element it began in and starts the
// focused element with its last.
std::optional<bool> showsPaste(const SelectionCollaborators &parts, const TargetApp &app, const PastePlace &place,
                               const QString &newText)
{
    if (!place.field || (!place.head && !place.tail))
        return std::nullopt;
    const std::shared_ptr<AXTextField> now = parts.accessibility->focusedField(app);
    const std::optional<QString> value = now ? now->value() : std::nullopt;
    if (!value)
        return std::nullopt;
    const bool sameElement = now->identity() == place.field->identity();
    // Nothing but the same element can say the paste is not there.
    const auto judged = [sameElement](std::optional<bool> shown) {
        return shown == false && !sameElement ? std::nullopt : shown;
    };
    const bool overElements = !place.head || !place.tail;
    const qsizetype lastBreak = newText.lastIndexOf(u'\n');
    const std::optional<bool> whole
        = sameElement || overElements ? reads(*now, *value, place.head, newText, place.tail) : std::nullopt;
    if (whole == true || lastBreak < 0)
        return judged(whole);
    const std::optional<bool> last = reads(*now, *value, QString(), QStringView(newText).sliced(lastBreak + 1), place.tail);
    if (last != true || !place.head || sameElement)
        return judged(last);
    const std::optional<QString> first = place.field->value();
    if (!first)
        return std::nullopt;
    return reads(*place.field, *first, place.head, QStringView(newText).left(newText.indexOf(u'\n')), QString());
}

// The field is read until it shows the paste, within a bound: the target may handle the paste later
// than it asked for the text, and a busy one may not answer a read at once.
QCoro::Task<std::optional<bool>> readBack(SelectionCollaborators parts, TargetApp app, PastePlace place, QString newText)
{
    std::optional<bool> shown = showsPaste(parts, app, place, newText);
    for (int waited = 0; shown != true && waited < (shown ? readBackBoundMs : unreadBoundMs); waited += pastePollMs) {
        co_await parts.sleeper->sleep(pastePollMs);
        shown = showsPaste(parts, app, place, newText);
    }
    co_return shown;
}

// Whether the target, answering again, shows the selection the paste was sent to gone: another
// element focused, or another selection in the field. No field to read tells nothing.
bool showsSelectionGone(const SelectionCollaborators &parts, const TargetApp &app, const PastePlace &place)
{
    if (!place.field || !place.selection)
        return false;
    const std::shared_ptr<AXTextField> now = parts.accessibility->focusedField(app);
    if (!now)
        return false;
    if (now->identity() != place.field->identity())
        return true;
    const std::optional<TextRange> range = now->selectedTextRange();
    return range && *range != *place.selection;
}

// How the wait for the target to take the paste ended.
enum class Take { taken, notTaken, clipboardTaken };

// Waits until windows of `pid` asked for the pasted text (a clipboard manager's request is not
// theirs), then a little longer, never less than the least wait. Past the take bound it holds the
// text on the clipboard up to the hold bound while the target may still take it: it ends early
// when the field shows the selection gone, when another application took the clipboard (`written`:
// the change count after the paste's own write). A `cancel` ends the wait at once (OperationCancelled),
// unless the target has asked for the text: its paste then runs to its end.
QCoro::Task<Take> waitUntilTaken(SelectionCollaborators parts, TargetApp app, PastePlace place, int written,
                                 CancellationToken cancel)
{
    PasteboardAccess &pasteboard = *parts.pasteboard;
    std::optional<int> takenAt;
    int nextLookAt = pasteTakeBoundMs;
    for (int waited = 0; waited < pasteHoldBoundMs && !parts.loans->programEnding(); waited += pastePollMs) {
        if (takenAt)
            co_await parts.sleeper->sleep(pastePollMs);
        else
            co_await parts.sleeper->sleep(pastePollMs, cancel);
        const int now = waited + pastePollMs;
        if (!takenAt && pasteboard.contentRequestsBy(app.pid) > 0)
            takenAt = now;
        if (takenAt && now >= std::max(pasteLeastWaitMs, *takenAt + pasteSettleMs))
            co_return Take::taken;
        if (!takenAt)
            throwIfCancelled(cancel);
        if (takenAt || now < pasteTakeBoundMs)
            continue;
        if (pasteboard.changeCount() != written) {
            const std::optional<qint32> owner = pasteboard.ownerPid();
            if (owner && *owner != parts.ownPid)
                co_return Take::clipboardTaken;
        }
        if (now < nextLookAt)
            continue;
        nextLookAt = now + pasteHoldLookMs;
        // A paste the target ran while it was looked at shows as the selection gone too.
        if (showsSelectionGone(parts, app, place) && pasteboard.contentRequestsBy(app.pid) == 0)
            co_return Take::notTaken;
    }
    co_return takenAt ? Take::taken : Take::notTaken;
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
    const std::chrono::milliseconds none(0);
    co_await sleepFor(none);
}

// The write waits for a busy target on the event loop: the caller's cancel and the program's end
// both end its waits at once.
QCoro::Task<std::optional<ReplaceOutcome>> replaceInPlace(SelectionCollaborators parts, TargetApp app, QString original,
                                                          SelectionSource source, std::optional<FocusToken> focus,
                                                          QString newText, CancellationToken cancel)
{
    CancellationSource either;
    const CancellationRegistration byCaller = cancel.onCancel([&either] { either.cancel(); });
    const CancellationRegistration byEnd = parts.loans->endToken().onCancel([&either] { either.cancel(); });
    const CancellationToken token = either.token();
    const AXReplaceResult result
        = co_await parts.accessibility->replaceSelectedText(app, original, source, focus, newText, token);
    // Cancelled, the outcome still says what the field shows; one not written is never pasted (the checks before the paste).
    switch (result) {
    case AXReplaceResult::selectionChanged:
        throw PasteError::focusChanged();
    case AXReplaceResult::applied:
        co_return ReplaceOutcome::applied;
    case AXReplaceResult::unchanged:
        co_return ReplaceOutcome::unchanged;
    case AXReplaceResult::unverified:
        co_return ReplaceOutcome::unverified;
    case AXReplaceResult::notRestored:
        co_return ReplaceOutcome::notRestored;
    case AXReplaceResult::unsupported:
        break;
    }
    co_return std::nullopt;
}

// Pastes `newText` (with its HTML where it has one) and puts `saved` back on the clipboard whatever
// happens once it was borrowed, unless another application took the clipboard meanwhile.
// `applied` only on evidence: the target asked for the text and, where the field can be read, shows it;
// a field that cannot be read back then, or a target whose fields are read but none was, is `unverified`.
QCoro::Task<ReplaceOutcome> paste(SelectionCollaborators parts, TargetApp app, Replacement newText,
                                  std::shared_ptr<const PasteboardSnapshot> saved, PastePlace place,
                                  CancellationToken cancel)
{
    PasteboardAccess &pasteboard = *parts.pasteboard;
    const bool ownWindow = app.pid == parts.ownPid;
    // Once the program ends nothing borrows the clipboard: the target would paste what is put back.
    if (parts.loans->programEnding())
        throw OperationCancelled();
    ClipboardLoan loan = parts.loans->open(parts.pasteboard, saved);
    pasteboard.writeTransient(newText.text, newText.html);
    const int written = pasteboard.changeCount();
    bool posted = false;
    Take take = Take::notTaken;
    try {
        posted = co_await parts.keyPoster->postCommand(u'v', keyCodeOfV);
        if (posted && ownWindow) {
            co_await parts.sleeper->sleep(pasteLeastWaitMs); // this process reads its own clipboard unseen
            take = Take::taken;
        } else if (posted) {
            take = co_await waitUntilTaken(parts, app, place, written, cancel);
        }
    } catch (...) {
        loan.repay();
        throw;
    }
    if (take == Take::clipboardTaken)
        loan.settle();
    else
        loan.repay();
    // Ended while the target had the keys: whatever it took, the program says nothing more.
    if (parts.loans->programEnding())
        throw OperationCancelled();
    if (!posted) {
        // The poster also refuses when another window took the focus while it waited for the
        // user's keys to come up: say so rather than blame the key events.
        if (!isFrontmost(parts, app.pid))
            throw PasteError::focusChanged();
        throw PasteError::eventPostFailed();
    }
    if (take != Take::taken)
        throw PasteError::notTaken();
    if (ownWindow || (!place.field && !place.mustBeSeen))
        co_return ReplaceOutcome::applied;
    // A field that gave nothing to compare with before the paste cannot confirm it after.
    std::optional<bool> shown;
    if (place.head || place.tail)
        shown = co_await readBack(parts, app, place, newText.text);
    if (!shown)
        co_return ReplaceOutcome::unverified;
    co_return *shown ? ReplaceOutcome::applied : ReplaceOutcome::notWritten;
}

QCoro::Task<ReplaceOutcome> writeBack(SelectionCollaborators parts, TargetApp app, QString original,
                                      SelectionSource source, std::optional<FocusToken> focus, Replacement newText,
                                      std::shared_ptr<const PasteboardSnapshot> snapshot, CancellationToken cancel)
{
    const bool otherApp = app.pid != parts.ownPid;

    // In place.
    throwIfCancelled(cancel);
    requireFrontmost(parts, app.pid);
    if (otherApp) {
        co_await verifyFocusSettled(parts, app, focus, cancel);
        if (!parts.accessibility->needsManualAccessibility(app.appId, app.pid)) {
            const std::optional<ReplaceOutcome> outcome
                = co_await replaceInPlace(parts, app, original, source, focus, newText.text, cancel);
            if (outcome)
                co_return *outcome;
        }
        // No paste reaches a native Wayland window, and none may reach a terminal: the text stays
        // for the user to paste.
        if (parts.keyReach->reach(app) != KeyReach::reaches)
            co_return ReplaceOutcome::notWritten;
    }

    // Before the paste: still the same place, and the same selection.
    co_await yieldOnce();
    throwIfCancelled(cancel);
    requireFrontmost(parts, app.pid);
    PastePlace place;
    if (otherApp) {
        co_await verifyFocusSettled(parts, app, focus, cancel);
        std::shared_ptr<AXTextField> field = parts.accessibility->focusedField(app);
        if (selectionMoved(parts, field.get(), original, source, focus))
            throw PasteError::focusChanged();
        place = placeOf(std::move(field), original, parts.accessibility->needsManualAccessibility(app.appId, app.pid));
    }
    if (!snapshot) {
        std::optional<PasteboardSnapshot> taken = co_await parts.pasteboard->snapshot();
        if (!taken)
            throw PasteError::clipboardUnreadable();
        snapshot = std::make_shared<const PasteboardSnapshot>(std::move(*taken));
    }

    // The paste.
    co_await yieldOnce();
    throwIfCancelled(cancel);
    verifyFrontmostOf(parts, app.pid, otherApp);
    co_return co_await paste(std::move(parts), std::move(app), std::move(newText), std::move(snapshot), std::move(place),
                             std::move(cancel));
}

} // namespace

PasteService::PasteService(SelectionCollaborators parts) : parts_(std::move(parts)) {}

QCoro::Task<ReplaceOutcome> PasteService::replaceSelection(TargetApp app, QString original, SelectionSource source,
                                                           std::optional<FocusToken> focus, Replacement newText,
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
