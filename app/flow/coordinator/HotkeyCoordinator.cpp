/*
 * Runs a correction from its trigger to the final indicator: it finds the target application,
 * takes the text, obtains the provider's key, awaits the corrected text under a deadline, then
 * writes it back or leaves it on the clipboard. handleHotkey and handleService feed the same
 * runCorrection, and undoLastCorrection shares their isRunning_ flag, so a correction and an undo
 * cannot overlap. The coordinator may be destroyed while a coroutine is suspended, so a QPointer
 * is tested before members are used again, and awaited services are held in local shared pointers.
 */
#include "app/flow/coordinator/HotkeyCoordinator.h"

#include "app/flow/correction/CorrectionFailure.h"
#include "app/flow/correction/CorrectionTimedOut.h"
#include "app/flow/correction/CorrectionWithinDeadline.h"
#include "app/flow/keys/KeyWithinDeadline.h"
#include "app/flow/selection/PasteError.h"
#include "core/correction/Models.h"
#include "core/review/LanguageDetector.h"
#include "core/text/TextWhitespace.h"

#include <QPointer>

#include <cmath>

namespace ww {

// The text a correction works on, and how and where it was read.
struct HotkeyCoordinator::Selected {
    TargetApp app;
    QString text; // untrimmed
    SelectionSource source = SelectionSource::accessibility;
    std::optional<FocusToken> focus;
};

// The usage entry in the making, filled just before the correction starts.
struct HotkeyCoordinator::UsageDraft {
    // In milliseconds, as read from deps_.now(); millisecondsSince() later measures the duration
    // from it.
    double timestamp = 0;
    ModelInfo model;
    WritingStyle style = WritingStyle::grammar;
    DetectedLanguage language = DetectedLanguage::unknown;

    // Fills what is known before the provider answers. Token counts, edit counts and the error
    // text are left for the caller to add.
    UsageEntry entry(std::int64_t durationMs, bool success) const
    {
        UsageEntry e;
        e.timestamp = timestamp;
        e.provider = model.provider;
        e.model = model.id;
        e.durationMs = durationMs;
        e.success = success;
        e.style = style;
        e.language = language;
        return e;
    }
};

namespace {

// Rethrows the stored exception to sort it by type; anything that is neither a timeout nor a
// CorrectionError is logged with the unknown retry kind. The pointer must not be null, since
// rethrowing a null one is undefined.
HotkeyLogEvent failureEvent(const std::exception_ptr &error, Provider provider)
{
    try {
        std::rethrow_exception(error);
    } catch (const CorrectionTimedOut &) {
        return HotkeyLog::CorrectionTimedOut{provider};
    } catch (const CorrectionError &correctionError) {
        return HotkeyLog::ProviderError{provider, correctionError.retryKind()};
    } catch (...) {
        return HotkeyLog::ProviderError{provider, RetryKind::unknown};
    }
}

bool isTimeout(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CorrectionTimedOut &) {
        return true;
    } catch (...) {
        return false;
    }
}

// Unicode canonical equivalence: a precomposed letter equals its decomposed spelling.
bool canonicallyEqual(const QString &a, const QString &b)
{
    // The plain comparison comes first, so identical texts skip the normalization. Otherwise
    // U+00E9 and "e" followed by U+0301 both decompose to the same two units and compare equal.
    return a == b || a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

PasteOutcome pasteOutcome(ReplaceOutcome outcome)
{
    switch (outcome) {
    case ReplaceOutcome::applied:
        return PasteOutcome::applied;
    case ReplaceOutcome::unchanged:
        return PasteOutcome::unchanged;
    case ReplaceOutcome::notWritten:
        return PasteOutcome::copied;
    case ReplaceOutcome::unverified:
        break;
    }
    return PasteOutcome::unverified;
}

ModelInfo chosenModel(const QString &id)
{
    // A stored id that the catalog does not know falls back to the default model instead of ending
    // the correction.
    if (std::optional<ModelInfo> model = Models::model(id))
        return *std::move(model);
    return *Models::model(Models::defaultModelId); // the catalog always holds it
}

} // namespace

HotkeyCoordinator::HotkeyCoordinator(CoordinatorDependencies deps, QObject *parent)
    : QObject(parent), deps_(std::move(deps))
{
}

// Takes the outer whitespace from the original and only the trimmed body from the correction. For
// the original "  helo\n" (7 units), leading is 2 and trailing is 6; the corrected "hello "
// becomes "  hello\n", 2 + 5 + 1 = 8 units, as reserved.
QString HotkeyCoordinator::applyingOriginalWhitespace(const QString &corrected, const QString &original)
{
    // Every member of the whitespace set lies in the BMP, so scanning UTF-16 units is scanning scalars.
    qsizetype leading = 0;
    while (leading < original.size() && isWhitespaceOrNewline(original[leading]))
        ++leading;
    qsizetype trailing = original.size();
    // Stopping at leading keeps an original made only of whitespace from being counted twice: the
    // whole of it is then the leading part and the trailing part is empty.
    while (trailing > leading && isWhitespaceOrNewline(original[trailing - 1]))
        --trailing;
    const QStringView body = trimmedView(corrected);
    QString result;
    result.reserve(leading + body.size() + original.size() - trailing);
    result.append(QStringView(original).first(leading)).append(body).append(QStringView(original).sliced(trailing));
    return result;
}

// Leaves isRunning_ and the undo context alone, because both belong to the job still under way.
void HotkeyCoordinator::rejectBusy()
{
    deps_.logger->log(HotkeyLog::AlreadyRunning{});
    fail(deps_.strings.alreadyWorking, deps_.settings->indicatorStyle());
}

QCoro::Task<> HotkeyCoordinator::handleHotkey(CancellationToken cancel)
{
    if (isRunning_) {
        rejectBusy();
        co_return;
    }
    deps_.logger->log(HotkeyLog::HotkeyReceived{});
    // Set before the first suspension, so a second press that arrives while this one waits is
    // turned away.
    isRunning_ = true;
    // A new correction ends the chance to undo the previous one, even if this one later fails or
    // finds no text.
    deps_.undo->context.reset();
    const QPointer<HotkeyCoordinator> self(this);
    co_await runCorrection(std::nullopt, std::move(cancel));
    if (self)
        isRunning_ = false;
}

QCoro::Task<> HotkeyCoordinator::handleService(QString text, WritingStyle style, CancellationToken cancel)
{
    if (isRunning_) {
        rejectBusy();
        co_return;
    }
    // The size is logged here because the text is moved into the request further down.
    deps_.logger->log(HotkeyLog::ServiceReceived{style, text.size()});
    isRunning_ = true;
    deps_.undo->context.reset();
    const QPointer<HotkeyCoordinator> self(this);
    std::optional<ServiceRequest> request = ServiceRequest{std::move(text), style};
    co_await runCorrection(std::move(request), std::move(cancel));
    if (self)
        isRunning_ = false;
}

QCoro::Task<> HotkeyCoordinator::undoLastCorrection()
{
    if (isRunning_)
        co_return;
    if (!deps_.indicator->state()) {
        deps_.undo->context.reset(); // the indicator has closed: its Undo is gone too
        co_return;
    }
    // Undo takes the same flag as a correction, so no correction can start writing while the old
    // text is being put back.
    isRunning_ = true;
    const IndicatorStyle look = deps_.settings->indicatorStyle();
    const QPointer<HotkeyCoordinator> self(this);
    // Keeps the undo object alive until its coroutine finishes, even if the coordinator and its
    // deps_ are destroyed meanwhile.
    const std::shared_ptr<CorrectionUndo> undo = deps_.undo;
    const UndoOutcome outcome = co_await undo->undo();
    if (!self)
        co_return;
    switch (outcome) {
    case UndoOutcome::restored:
        done(DoneKind::restored, 0, 0, false, look);
        break;
    case UndoOutcome::unavailable:
        fail(deps_.strings.undoUnavailable, look);
        break;
    case UndoOutcome::failed:
        fail(deps_.strings.undoFailed, look);
        break;
    }
    isRunning_ = false;
}

// Returns the text to correct, or nullopt when the run must end. By then an empty or unreadable
// selection has been logged and, unless cancelled, shown to the user, so the caller adds no
// message of its own.
QCoro::Task<std::optional<HotkeyCoordinator::Selected>>
HotkeyCoordinator::takeText(const std::optional<ServiceRequest> &request, TargetApp target, IndicatorStyle look,
                            CancellationToken cancel)
{
    const auto selectTextFirst = [this, look] {
        deps_.sound->play(SoundEvent::empty);
        fail(deps_.strings.selectTextFirst, look);
    };
    if (request) {
        if (isBlank(request->text)) {
            deps_.logger->log(HotkeyLog::SelectionEmpty{});
            selectTextFirst();
            co_return std::nullopt;
        }
        if (cancel.isCancelled())
            co_return std::nullopt;
        // Text handed over by a service was not read from a field, so it carries no focus token
        // and is marked as clipboard text.
        co_return Selected{target, request->text, SelectionSource::clipboardFallback, std::nullopt};
    }

    const QPointer<HotkeyCoordinator> self(this);
    const std::shared_ptr<SelectionReading> selection = deps_.selection;
    const SelectionReadResult read = co_await selection->read(target, cancel);
    if (!self)
        co_return std::nullopt;
    // A selection holding only whitespace is treated like an empty one: there is nothing to send
    // to a provider.
    if (read.kind() == SelectionReadResult::Kind::selection && !isBlank(read.text())) {
        deps_.logger->log(HotkeyLog::SelectionRead{read.source(), read.text().size()});
        if (cancel.isCancelled())
            co_return std::nullopt;
        co_return Selected{target, read.text(), read.source(), read.focus()};
    }
    if (read.kind() == SelectionReadResult::Kind::unreadable)
        deps_.logger->log(HotkeyLog::SelectionUnreadable{});
    else
        deps_.logger->log(HotkeyLog::SelectionEmpty{});
    if (!cancel.isCancelled())
        selectTextFirst();
    co_return std::nullopt;
}

QCoro::Task<> HotkeyCoordinator::runCorrection(std::optional<ServiceRequest> request, CancellationToken cancel)
{
    const QPointer<HotkeyCoordinator> self(this);
    // Read once, so a settings change during the run cannot switch the indicator's style between
    // its messages.
    const IndicatorStyle look = deps_.settings->indicatorStyle();

    std::optional<TargetApp> target;
    // A service request asks the resolver which application it came from, which may suspend; a
    // shortcut press takes the application in front at once.
    if (request) {
        const std::shared_ptr<SourceAppResolving> resolver = deps_.sourceApp;
        target = co_await resolver->resolve();
        if (!self)
            co_return;
    } else {
        target = deps_.selection->frontmostApp();
    }
    if (!target) {
        deps_.logger->log(HotkeyLog::FrontmostAppUnavailable{});
        fail(deps_.strings.activeAppUnavailable, look);
        co_return;
    }
    if (!deps_.isAccessibilityTrusted()) {
        deps_.logger->log(HotkeyLog::AccessibilityNotTrusted{});
        fail(deps_.strings.accessibilityRequired, look, IndicatorAction::openSystemSettings);
        co_return;
    }

    // Asked while the target is surely the window in front.
    const bool clipboardOnly = deps_.clipboardOnly(*target);
    const std::optional<Selected> selected = co_await takeText(request, *target, look, cancel);
    if (!self || !selected)
        co_return;

    // Model and style are read only after the text has arrived. A service request brings its own
    // style, which wins over the stored one.
    const ModelInfo model = chosenModel(deps_.settings->model());
    const WritingStyle style = request ? request->style : deps_.settings->style();
    const QString providerName = deps_.strings.providerName(model.provider);
    deps_.indicator->show(Indicator::Working{model.name, deps_.strings.styleName(style)}, look);
    deps_.sound->play(SoundEvent::processing);

    QString key;
    // The on-device provider needs no key, so key stays empty; it must instead be switched on in
    // the settings and report itself available.
    if (model.provider == Provider::apple) {
        if (!deps_.settings->onDeviceEnabled() || !deps_.onDevice->status().isAvailable()) {
            fail(deps_.strings.onDeviceUnavailable, look, IndicatorAction::openSettings);
            co_return;
        }
    } else {
        // The key store may wait on its unlock prompt: never longer than a correction may take.
        const std::shared_ptr<APIKeyReading> keys = deps_.keys;
        const std::shared_ptr<CorrectionDeadline> keyDeadline = deps_.deadline;
        const APIKeyLookup lookup = co_await apiKeyWithinDeadline(keys, model.provider, keyDeadline, cancel);
        if (!self)
            co_return;
        // Checked before the lookup result, so a cancelled wait closes the working indicator
        // rather than showing a key error.
        if (cancel.isCancelled()) {
            deps_.indicator->dismiss();
            co_return;
        }
        switch (lookup.kind()) {
        case APIKeyLookup::Kind::found:
            key = lookup.key();
            break;
        case APIKeyLookup::Kind::missing:
            // The flag tells the two key problems apart in the log: false for a missing key, true
            // for one that could not be read.
            deps_.logger->log(HotkeyLog::ApiKeyProblem{model.provider, false});
            fail(deps_.strings.missingKey(providerName), look, IndicatorAction::openSettings);
            co_return;
        case APIKeyLookup::Kind::unreadable:
            deps_.logger->log(HotkeyLog::ApiKeyProblem{model.provider, true});
            fail(deps_.strings.keychainUnreadable, look, IndicatorAction::openSettings);
            co_return;
        }
    }

    CorrectionInput input;
    input.text = selected->text;
    input.style = style;
    // Rules that are blank after trimming are left unset rather than sent as an empty text.
    if (const QString rules = trimmedText(deps_.settings->customRules()); !rules.isEmpty())
        input.customRules = rules;

    // The clock starts here, after the key lookup, so time spent at an unlock prompt does not
    // count towards the correction's duration.
    const UsageDraft draft{deps_.now(), model, style, LanguageDetector::detect(selected->text)};

    // Named, not temporaries of the awaiting expression: g++ 12 can destroy those twice.
    const std::shared_ptr<TextCorrecting> corrector = deps_.correctors->makeCorrector(model.provider, key);
    const std::shared_ptr<CorrectionDeadline> deadline = deps_.deadline;
    std::optional<CorrectionOutput> output;
    std::exception_ptr failure;
    // The exception is only stored here, so success and failure both pass the self check below
    // before a member is touched. An empty output means the catch ran, which guarantees
    // failCorrection a non-null exception.
    try {
        output = co_await correctWithinDeadline(corrector, input, model, deadline, cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!output) {
        failCorrection(draft, failure, cancel, look);
        co_return;
    }

    const std::int64_t durationMs = millisecondsSince(draft.timestamp);
    const QString result = applyingOriginalWhitespace(output->text, selected->text);
    // Kept before the checks below, so the review exists even when the run is then cancelled,
    // unchanged or not written back.
    lastReview_ = Review::make(selected->text, result);
    const auto edits = static_cast<std::int64_t>(lastReview_->edits.size());

    // Every correction that produced a text counts as a success, whatever becomes of the write-back.
    UsageEntry entry = draft.entry(durationMs, true);
    entry.inputTokens = output->inputTokens;
    entry.outputTokens = output->outputTokens;
    entry.detectedEdits = edits;
    // Nobody picks single edits in this flow: the correction is taken as a whole, so accepted
    // equals detected.
    entry.acceptedEdits = edits;

    if (cancel.isCancelled()) {
        deps_.logger->log(HotkeyLog::PasteOutcomeEvent{PasteOutcome::cancelled});
        deps_.indicator->dismiss();
        record(entry);
        co_return;
    }
    // Compared after the outer whitespace is restored, so a provider that merely trims "Fine. " to
    // "Fine." counts as unchanged. The clipboard is not touched in this case.
    if (canonicallyEqual(result, selected->text)) {
        deps_.logger->log(HotkeyLog::PasteOutcomeEvent{PasteOutcome::unchanged});
        deps_.sound->play(SoundEvent::completed);
        done(DoneKind::unchanged, durationMs, 0, false, look);
        record(entry);
        co_return;
    }
    if (!deps_.settings->autoPaste() || clipboardOnly) {
        deps_.logger->log(HotkeyLog::PasteOutcomeEvent{PasteOutcome::copied});
        deps_.clipboard->write(result);
        deps_.sound->play(SoundEvent::completed);
        done(DoneKind::copied, durationMs, edits, false, look);
        record(entry);
        co_return;
    }
    co_await writeBack(*selected, result, std::move(entry), edits, look, std::move(cancel));
}

// Gives the selection's start only when its length still matches the text that was read, in UTF-16
// units. A text of 12 units with a reported length of 9 yields nullopt, and the correction is then
// written without an Undo.
std::optional<qsizetype> HotkeyCoordinator::selectionLocation(const Selected &selected) const
{
    const std::optional<TextRange> range = deps_.fields->selectedTextRange(selected.app.pid);
    if (!range || range->location < 0 || range->length < 0 || range->length != selected.text.size())
        return std::nullopt;
    return range->location;
}

// The parameters are taken by value so the coroutine owns them across its suspension.
QCoro::Task<> HotkeyCoordinator::writeBack(Selected selected, QString result, UsageEntry entry, std::int64_t edits,
                                           IndicatorStyle look, CancellationToken cancel)
{
    // Probed before writing: afterwards the selection no longer covers the original.
    const std::optional<qsizetype> location = selectionLocation(selected);

    const QPointer<HotkeyCoordinator> self(this);
    const std::shared_ptr<SelectionReplacing> paste = deps_.paste;
    // Exactly one of outcome and failure is set after the try block: a normal return fills the
    // first, each handler the second. The dereference of failure further down relies on this.
    std::optional<ReplaceOutcome> outcome;
    std::optional<PasteOutcome> failure;
    bool clipboardUnreadable = false;
    try {
        outcome = co_await paste->replaceSelection(selected.app, selected.text, selected.source, selected.focus, result,
                                                   nullptr, cancel);
    } catch (const OperationCancelled &) {
        failure = PasteOutcome::cancelled;
    } catch (const PasteError &error) {
        failure = error.kind() == PasteError::Kind::focusChanged ? PasteOutcome::focusChanged : PasteOutcome::failed;
        // This case is logged as a plain failure; the separate flag is what later keeps the
        // correction from overwriting the clipboard.
        clipboardUnreadable = error.kind() == PasteError::Kind::clipboardUnreadable;
    } catch (...) {
        failure = PasteOutcome::failed;
    }
    if (!self)
        co_return;

    const PasteOutcome logged = outcome ? pasteOutcome(*outcome) : *failure;
    deps_.logger->log(HotkeyLog::PasteOutcomeEvent{logged});
    switch (logged) {
    case PasteOutcome::applied: {
        if (deps_.settings->keepCorrectionOnClipboard())
            deps_.clipboard->write(result);
        bool canUndo = false;
        // Undo is offered only with the card style. For other styles the context is still empty,
        // since the handler cleared it before the run.
        if (look == IndicatorStyle::card) {
            if (location) {
                // The range covers the new text, not the old: an original of 5 units at location
                // 10 replaced by 8 units gives location 10, length 8. It is stored before the
                // indicator offers the Undo.
                deps_.undo->context = CorrectionUndo::Context{selected.app, selected.text, result,
                                                              TextRange{*location, result.size()}};
                canUndo = true;
            } else {
                deps_.undo->context.reset();
            }
        }
        deps_.sound->play(SoundEvent::completed);
        done(DoneKind::replaced, entry.durationMs, edits, canUndo, look);
        break;
    }
    case PasteOutcome::unchanged:
        deps_.sound->play(SoundEvent::completed);
        done(DoneKind::unchanged, entry.durationMs, 0, false, look);
        break;
    case PasteOutcome::copied:
        deps_.clipboard->write(result);
        deps_.sound->play(SoundEvent::completed);
        done(DoneKind::copied, entry.durationMs, edits, false, look);
        break;
    case PasteOutcome::cancelled:
        deps_.indicator->dismiss();
        break;
    // Covers the unverified, focusChanged and failed outcomes.
    default: {
        if (clipboardUnreadable) {
            // The user's clipboard could not be saved: it stays theirs, and Review shows the correction.
            fail(deps_.strings.clipboardUnreadable, look, IndicatorAction::review);
            break;
        }
        // The correction is never lost: it waits on the clipboard.
        deps_.clipboard->write(result);
        const QString &message = logged == PasteOutcome::unverified     ? deps_.strings.notConfirmed
                                 : logged == PasteOutcome::focusChanged ? deps_.strings.focusChanged
                                                                        : deps_.strings.pasteFailed;
        fail(message, look);
        break;
    }
    }
    // Reached by every outcome above; the duration was fixed before the write-back, so time spent
    // pasting is not in it.
    record(entry);
}

// Cancellation is tested first, so a cancelled run closes the indicator silently even if the error
// is a timeout. The attempt is still recorded as unsuccessful, with zero tokens.
void HotkeyCoordinator::failCorrection(const UsageDraft &draft, const std::exception_ptr &error,
                                       const CancellationToken &cancel, IndicatorStyle look)
{
    const QString message = correctionFailureMessage(error);
    deps_.logger->log(failureEvent(error, draft.model.provider));
    if (cancel.isCancelled())
        deps_.indicator->dismiss();
    else if (isTimeout(error))
        fail(deps_.strings.timedOut, look);
    else
        fail(deps_.strings.correctionFailed(deps_.strings.providerName(draft.model.provider), message), look);

    UsageEntry entry = draft.entry(millisecondsSince(draft.timestamp), false);
    entry.inputTokens = 0;
    entry.outputTokens = 0;
    entry.error = message;
    record(entry);
}

std::int64_t HotkeyCoordinator::millisecondsSince(double since) const
{
    // The clock may be set back during a run; a negative difference becomes 0. A difference of
    // 249.6 rounds to 250.
    const std::int64_t elapsed = std::llround(deps_.now() - since);
    return elapsed < 0 ? 0 : elapsed;
}

void HotkeyCoordinator::record(const UsageEntry &entry)
{
    // An exception let out here would end the awaiting handler before it clears isRunning_, and
    // later shortcuts would be refused as busy.
    try {
        deps_.usage->record(entry);
    } catch (...) {
        // The history is a record, not part of the correction: its failure is not the user's concern.
    }
}

void HotkeyCoordinator::fail(const QString &message, IndicatorStyle look, std::optional<IndicatorAction> action)
{
    deps_.indicator->show(Indicator::Failed{message, action}, look);
}

void HotkeyCoordinator::done(DoneKind kind, std::int64_t durationMs, std::int64_t edits, bool canUndo,
                             IndicatorStyle look)
{
    deps_.indicator->show(Indicator::Done{kind, durationMs, edits, canUndo}, look);
}

} // namespace ww
