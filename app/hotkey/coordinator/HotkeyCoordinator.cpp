#include "app/hotkey/coordinator/HotkeyCoordinator.h"

#include "app/services/correction/CorrectionTimedOut.h"
#include "app/services/correction/job/ModelForKeys.h"
#include "app/hotkey/selection/PasteError.h"
#include "core/correction/Models.h"
#include "core/html/HtmlWordEdit.h"
#include "core/text/TextWhitespace.h"

#include <QCoroThread>
#include <QPointer>
#include <QThread>

namespace ww {

// The text a correction works on, and how and where it was read.
struct HotkeyCoordinator::Selected {
    TargetApp app;
    QString text; // untrimmed
    SelectionSource source = SelectionSource::accessibility;
    std::optional<FocusToken> focus;
    std::optional<QByteArray> html = std::nullopt; // the selection as HTML, where its copy brought that too
    bool copyOnly = false; // no key pastes where it came from
};

namespace {

// A fragment's words are edited off the event loop: a hostile one may take the parser seconds. A
// copy whose paste would bring more than the selection's text is not edited at all.
QCoro::Task<HtmlEditResult> editHtmlWordsAside(QByteArray html, QString before, QString after)
{
    auto edited = std::make_shared<HtmlEditResult>(HtmlEditResult{std::nullopt, HtmlEditRefusal::bringsMoreThanItsText});
    // Should the run be dropped while the edit runs, the thread is waited for (its parse is bounded).
    const auto join = [](QThread *thread) {
        thread->wait();
        delete thread;
    };
    const std::unique_ptr<QThread, decltype(join)> worker(
        QThread::create([edited, html, before, after] {
            const std::optional<HtmlEditRefusal> refusal = pasteRefusal(html, before);
            *edited = refusal ? HtmlEditResult{std::nullopt, *refusal} : editHtmlWords(html, before, after);
        }),
        join);
    worker->start();
    auto finished = qCoro(worker.get()).waitForFinished();
    co_await std::move(finished);
    co_return std::move(*edited);
}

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

// A terminal runs a pasted line break: the correction goes on its clipboard without the break, and
// whatever follows it, that ended the selected line.
QString withoutTrailingLineBreak(const QString &text)
{
    qsizetype trailing = text.size();
    while (trailing > 0 && isWhitespaceOrNewline(text[trailing - 1]))
        --trailing;
    for (qsizetype i = trailing; i < text.size(); ++i) {
        if (text[i] == u'\n' || text[i] == u'\r')
            return text.first(i);
    }
    return text;
}

// Unicode canonical equivalence: a precomposed letter equals its decomposed spelling.
bool canonicallyEqual(const QString &a, const QString &b)
{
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
    case ReplaceOutcome::notRestored:
        return PasteOutcome::notRestored;
    case ReplaceOutcome::unverified:
        break;
    }
    return PasteOutcome::unverified;
}

ModelInfo chosenModel(const QString &id)
{
    if (std::optional<ModelInfo> model = Models::model(id))
        return *std::move(model);
    return *Models::model(Models::defaultModelId); // the catalog always holds it
}

// The stored model once it follows the keys (as every window has it follow them); nothing when the
// key store cannot be read.
QCoro::Task<std::optional<ModelInfo>> modelFollowingKeys(std::shared_ptr<APIKeyReading> keys,
                                                         std::shared_ptr<MainSettings> settings,
                                                         std::shared_ptr<OnDeviceAvailability> onDevice,
                                                         CancellationToken cancel)
{
    const std::optional<Models::EnabledProviders> enabled = co_await providersWithKeys(std::move(keys), cancel);
    if (!enabled || cancel.isCancelled())
        co_return std::nullopt;
    // Whether the model on this computer can take over is its server's answer now.
    if (settings->onDeviceEnabled())
        co_await onDevice->refresh();
    if (cancel.isCancelled())
        co_return std::nullopt;
    co_return storeModelForProviders(*settings, *enabled, *onDevice);
}

} // namespace

HotkeyCoordinator::HotkeyCoordinator(CoordinatorDependencies deps, QObject *parent)
    : QObject(parent)
    , deps_(std::move(deps))
{
    deps_.selection->whenCopyAnsweredLate([self = QPointer<HotkeyCoordinator>(this)] {
        if (self)
            self->copyAnsweredLate();
    });
}

void HotkeyCoordinator::copyAnsweredLate()
{
    // Only while the indicator still tells of nothing selected, for the press that asked.
    if (!toldNothingSelected_ || isRunning_ || !deps_.indicator->state())
        return;
    toldNothingSelected_ = false;
    deps_.logger->log(HotkeyLog::SelectionUnreadable{});
    fail(deps_.strings.unreadableLate, deps_.settings->indicatorStyle());
}

QString HotkeyCoordinator::applyingOriginalWhitespace(const QString &corrected, const QString &original)
{
    // Every member of the whitespace set lies in the BMP, so scanning UTF-16 units is scanning scalars.
    qsizetype leading = 0;
    while (leading < original.size() && isWhitespaceOrNewline(original[leading]))
        ++leading;
    qsizetype trailing = original.size();
    while (trailing > leading && isWhitespaceOrNewline(original[trailing - 1]))
        --trailing;
    const QStringView body = trimmedView(corrected);
    QString result;
    result.reserve(leading + body.size() + original.size() - trailing);
    result.append(QStringView(original).first(leading)).append(body).append(QStringView(original).sliced(trailing));
    return result;
}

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
    isRunning_ = true;
    toldNothingSelected_ = false;
    deps_.undo->forget();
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
    deps_.logger->log(HotkeyLog::ServiceReceived{style, text.size()});
    isRunning_ = true;
    deps_.undo->forget();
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
        deps_.undo->forget(); // the indicator has closed: its Undo is gone too
        co_return;
    }
    isRunning_ = true;
    const IndicatorStyle look = deps_.settings->indicatorStyle();
    const QPointer<HotkeyCoordinator> self(this);
    const std::shared_ptr<CorrectionUndo> undo = deps_.undo;
    const std::optional<QString> original = undo->context() ? std::optional(undo->context()->original) : std::nullopt;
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
        // It cannot be tried again, and the field may show neither text: what the user wrote waits on the clipboard.
        if (original)
            deps_.clipboard->write(*original);
        fail(deps_.strings.undoFailed, look);
        break;
    }
    isRunning_ = false;
}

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
        co_return Selected{target, request->text, SelectionSource::clipboardFallback, std::nullopt};
    }

    const QPointer<HotkeyCoordinator> self(this);
    const std::shared_ptr<SelectionReading> selection = deps_.selection;
    const SelectionReadResult read = co_await selection->read(target, cancel);
    if (!self)
        co_return std::nullopt;
    if (read.kind() == SelectionReadResult::Kind::selection && !isBlank(read.text())) {
        deps_.logger->log(HotkeyLog::SelectionRead{read.source(), read.text().size()});
        if (cancel.isCancelled())
            co_return std::nullopt;
        co_return Selected{target, read.text(), read.source(), read.focus(), read.html(), read.keysUnanswered()};
    }
    if (read.kind() != SelectionReadResult::Kind::unreadable) {
        deps_.logger->log(HotkeyLog::SelectionEmpty{});
        if (!cancel.isCancelled()) {
            selectTextFirst();
            toldNothingSelected_ = true;
        }
        co_return std::nullopt;
    }
    deps_.logger->log(HotkeyLog::SelectionUnreadable{});
    if (!cancel.isCancelled()) {
        deps_.sound->play(SoundEvent::empty);
        fail(unreadableMessage(read.reason()), look);
    }
    co_return std::nullopt;
}

QCoro::Task<> HotkeyCoordinator::runCorrection(std::optional<ServiceRequest> request, CancellationToken cancel)
{
    const QPointer<HotkeyCoordinator> self(this);
    const IndicatorStyle look = deps_.settings->indicatorStyle();

    std::optional<TargetApp> target;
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
    if (!deps_.accessibilityTrust->isTrusted()) {
        deps_.logger->log(HotkeyLog::AccessibilityNotTrusted{});
        fail(deps_.strings.accessibilityRequired, look, IndicatorAction::openSystemSettings);
        co_return;
    }

    // Asked while the target is surely the window in front.
    const bool clipboardOnly = deps_.keyReach->reach(*target) == KeyReach::terminal;
    const std::optional<Selected> selected = co_await takeText(request, *target, look, cancel);
    if (!self || !selected)
        co_return;

    ModelInfo model = chosenModel(deps_.settings->model());
    const WritingStyle style = request ? request->style : deps_.settings->style();
    deps_.indicator->show(Indicator::Working{deps_.strings.modelName(model), deps_.strings.styleName(style)}, look);
    deps_.sound->play(SoundEvent::processing);

    // The key store may wait on its unlock prompt: never longer than a correction may take.
    const std::shared_ptr<CorrectionDeadline> deadline = deps_.deadline;
    ModelAccess access = co_await deps_.job->access(model, deadline, cancel);
    if (!self)
        co_return;
    if (access.kind == ModelAccess::Kind::keyMissing || access.kind == ModelAccess::Kind::onDeviceUnavailable) {
        // Keys of another provider only: the stored model follows them, and this correction with it.
        QCoro::Task<std::optional<ModelInfo>> following =
            modelFollowingKeys(deps_.job->services().keys, deps_.settings, deps_.job->services().onDevice, cancel);
        const std::optional<ModelInfo> followed = co_await std::move(following);
        if (!self)
            co_return;
        if (followed && followed->id != model.id) {
            model = *followed;
            deps_.indicator->show(Indicator::Working{deps_.strings.modelName(model), deps_.strings.styleName(style)}, look);
            access = co_await deps_.job->access(model, deadline, cancel);
            if (!self)
                co_return;
        }
    }
    const QString providerName = deps_.strings.providerName(model.provider);
    switch (access.kind) {
    case ModelAccess::Kind::ready:
        break;
    case ModelAccess::Kind::onDeviceUnavailable: {
        const QString message = deps_.strings.onDeviceUnavailable(access.onDeviceReason, access.serverAddress);
        if (access.onDeviceReason) {
            // A server that cannot be used fails as a request would: the journal and the history keep it.
            deps_.logger->log(HotkeyLog::ProviderError{model.provider, RetryKind::invalidRequest});
            deps_.job->record(deps_.job->notSentEntry(model, style, message));
        }
        fail(message, look, IndicatorAction::openSettings);
        co_return;
    }
    case ModelAccess::Kind::cancelled:
        deps_.indicator->dismiss();
        co_return;
    case ModelAccess::Kind::keyMissing:
        deps_.logger->log(HotkeyLog::ApiKeyProblem{model.provider, false});
        fail(deps_.strings.missingKey(providerName), look, IndicatorAction::openSettings);
        co_return;
    case ModelAccess::Kind::keychainUnreadable:
        deps_.logger->log(HotkeyLog::ApiKeyProblem{model.provider, true});
        fail(deps_.strings.keychainUnreadable, look, IndicatorAction::openSettings);
        co_return;
    }

    if (const ModelInfo served = access.served(model); served.name != model.name) {
        model = served;
        deps_.indicator->show(Indicator::Working{deps_.strings.modelName(model), deps_.strings.styleName(style)}, look);
    }
    CorrectionJob::Request correction{model, access.key, selected->text, style, std::nullopt};
    const CorrectionJob::Outcome ran = co_await deps_.job->run(std::move(correction), deadline, cancel);
    if (!self)
        co_return;
    if (!ran.output) {
        failCorrection(model.provider, ran, cancel, look);
        co_return;
    }

    const std::int64_t durationMs = ran.durationMs();
    const QString result = applyingOriginalWhitespace(ran.output->text, selected->text);
    lastReview_ = Review::make(selected->text, result);
    const auto edits = static_cast<std::int64_t>(lastReview_->edits.size());

    // Every correction that produced a text counts as a success, whatever becomes of the write-back.
    UsageEntry entry = ran.succeeded(edits);
    // The review says what the run used: the detector's guess, the model, its time and tokens.
    lastReview_->language = entry.language.value_or(DetectedLanguage::unknown);
    lastRun_ = CorrectionRun{model.id, durationMs, ran.output->inputTokens.value_or(0), ran.output->outputTokens.value_or(0)};

    if (cancel.isCancelled()) {
        deps_.logger->log(HotkeyLog::PasteOutcomeEvent{PasteOutcome::cancelled});
        deps_.indicator->dismiss();
        deps_.job->record(entry);
        co_return;
    }
    if (canonicallyEqual(result, selected->text)) {
        deps_.logger->log(HotkeyLog::PasteOutcomeEvent{PasteOutcome::unchanged});
        deps_.sound->play(SoundEvent::completed);
        done(DoneKind::unchanged, durationMs, 0, false, look);
        deps_.job->record(entry);
        co_return;
    }
    if (!deps_.settings->autoPaste() || clipboardOnly || selected->copyOnly) {
        deps_.logger->log(HotkeyLog::PasteOutcomeEvent{PasteOutcome::copied});
        deps_.clipboard->write(clipboardOnly ? withoutTrailingLineBreak(result) : result);
        deps_.sound->play(SoundEvent::completed);
        done(DoneKind::copied, durationMs, edits, false, look);
        deps_.job->record(entry);
        co_return;
    }
    co_await writeBack(*selected, result, std::move(entry), edits, look, std::move(cancel));
}

std::optional<TextRange> HotkeyCoordinator::selectionRange(const Selected &selected) const
{
    const std::optional<TextRange> range = deps_.selection->selectedRange(selected.app);
    if (!range || range->location < 0 || range->length < 0)
        return std::nullopt;
    return range;
}

QCoro::Task<> HotkeyCoordinator::writeBack(Selected selected, QString result, UsageEntry entry, std::int64_t edits,
                                           IndicatorStyle look, CancellationToken cancel)
{
    // Probed before writing: afterwards the selection no longer covers the original.
    const std::optional<TextRange> range = selectionRange(selected);

    const QPointer<HotkeyCoordinator> self(this);
    std::optional<QByteArray> html;
    // The copy's HTML where its paste brings the selection's text alone, for the undo's paste.
    std::optional<QByteArray> originalHtml;
    // A paste of several paragraphs' HTML makes a paragraph more in a word processor: the HTML
    // goes with a selection within one line only.
    if (selected.html && !QStringView(selected.text).trimmed().contains(u'\n')) {
        const HtmlEditResult edited = co_await editHtmlWordsAside(*selected.html, selected.text, result);
        if (!self)
            co_return;
        if (!edited.html)
            deps_.logger->log(HotkeyLog::HtmlNotEdited{edited.refusal});
        html = edited.html;
        // Only an edit that could not be placed leaves HTML that brings the selection's text alone.
        if (edited.html || edited.refusal == HtmlEditRefusal::editNotPlaceable)
            originalHtml = selected.html;
    }
    Replacement replacement(result, std::move(html));
    const std::shared_ptr<SelectionReplacing> paste = deps_.paste;
    std::optional<ReplaceOutcome> outcome;
    std::optional<PasteOutcome> failure;
    std::optional<PasteError::Kind> pasteError;
    try {
        outcome = co_await paste->replaceSelection(selected.app, selected.text, selected.source, selected.focus,
                                                   std::move(replacement), nullptr, cancel);
    } catch (const OperationCancelled &) {
        failure = PasteOutcome::cancelled;
    } catch (const PasteError &error) {
        failure = error.kind() == PasteError::Kind::focusChanged ? PasteOutcome::focusChanged : PasteOutcome::failed;
        pasteError = error.kind();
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
        if (look == IndicatorStyle::card) {
            if (range && range->length == selected.text.size()) {
                deps_.undo->remember(
                    {selected.app, selected.text, result, TextRange{range->location, result.size()}, originalHtml});
                canUndo = true;
            } else if (range) {
                // The selection's units were not its text's (objects in it): found where the field shows it.
                canUndo = deps_.undo->rememberWhereShown(selected.app, selected.text, result, range->location,
                                                         originalHtml);
            } else {
                deps_.undo->forget();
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
    case PasteOutcome::notRestored:
        // The field holds neither text as it should: what the user wrote waits on the clipboard.
        deps_.clipboard->write(selected.text);
        fail(deps_.strings.notRestored, look);
        break;
    default: {
        // The user's clipboard could not be saved, or is back after a paste the target never
        // took: it stays theirs, and Review shows the correction.
        if (pasteError == PasteError::Kind::clipboardUnreadable || pasteError == PasteError::Kind::notTaken) {
            fail(pasteError == PasteError::Kind::notTaken ? deps_.strings.pasteNotTaken : deps_.strings.clipboardUnreadable,
                 look, IndicatorAction::review);
            break;
        }
        // The correction is never lost: it waits on the clipboard, and where the field may or may not
        // show it, Review shows it too.
        deps_.clipboard->write(result);
        const QString &message = logged == PasteOutcome::unverified     ? deps_.strings.notConfirmed
                                 : logged == PasteOutcome::focusChanged ? deps_.strings.focusChanged
                                                                        : deps_.strings.pasteFailed;
        fail(message, look,
             logged == PasteOutcome::unverified ? std::optional(IndicatorAction::review) : std::nullopt);
        break;
    }
    }
    deps_.job->record(entry);
}

void HotkeyCoordinator::failCorrection(Provider provider, const CorrectionJob::Outcome &ran,
                                       const CancellationToken &cancel, IndicatorStyle look)
{
    deps_.logger->log(failureEvent(ran.failure, provider));
    if (cancel.isCancelled())
        deps_.indicator->dismiss();
    else if (isTimeout(ran.failure))
        fail(deps_.strings.timedOut, look);
    else
        fail(deps_.strings.correctionFailed(deps_.strings.providerName(provider), ran.failureMessage()), look);
    deps_.job->record(ran.entry);
}

const QString &HotkeyCoordinator::unreadableMessage(UnreadableReason reason) const
{
    switch (reason) {
    case UnreadableReason::clipboardUnreadable:
        return deps_.strings.unreadableClipboard;
    case UnreadableReason::keysNotSent:
        return deps_.strings.unreadableKeys;
    case UnreadableReason::terminalGaveNothing:
        return deps_.strings.unreadableTerminal;
    case UnreadableReason::windowGaveNothing:
        return deps_.strings.unreadableWindow;
    case UnreadableReason::copyNotHandedOver:
        return deps_.strings.unreadableNotHandedOver;
    case UnreadableReason::copyTooLong:
        return deps_.strings.unreadableTooLong;
    case UnreadableReason::cancelled:
        break;
    }
    return deps_.strings.selectTextFirst;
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
