#include "app/hotkey/selection/CorrectionUndo.h"

#include "core/async/Sleep.h"

#include <algorithm>
#include <chrono>

namespace ww {

namespace {

constexpr int selectionShownBoundMs = 1000;
constexpr int selectionPollMs = 20;

} // namespace

CorrectionUndo::CorrectionUndo(std::shared_ptr<TextFieldInspector> inspector,
                               std::shared_ptr<FrontmostAppProvider> frontmost,
                               std::shared_ptr<SelectionReplacing> replacer)
    : inspector_(std::move(inspector))
    , frontmost_(std::move(frontmost))
    , replacer_(std::move(replacer))
{
}

bool CorrectionUndo::checkAvailability() const
{
    if (!context_)
        return false;
    const std::optional<TargetApp> app = frontmost_->frontmostApp();
    if (!app || app->pid != context_->app.pid)
        return false;
    const TextRange range = context_->range;
    if (range.location < 0 || range.length < 0)
        return false;
    return inspector_->words(range, context_->app.pid) == context_->corrected;
}

// A link or an image the paste brought is one unit in the field and its words more: the range
// shrinks by what they add until it holds the corrected text's words (a few steps, one per object
// at most).
TextRange CorrectionUndo::rangeOfWords(TextRange range, const QString &corrected, std::int32_t pid) const
{
    const std::optional<QString> text = inspector_->value(pid);
    if (!text || range.location < 0 || range.location > text->size())
        return range;
    range.length = std::min(range.length, text->size() - range.location);
    for (int step = 0; step < 16 && range.length > 0; ++step) {
        const std::optional<QString> words = inspector_->words(range, pid);
        if (!words || words->size() <= corrected.size())
            break;
        range.length -= std::min(range.length, words->size() - corrected.size());
    }
    return range;
}

bool CorrectionUndo::rememberWhereShown(TargetApp app, QString original, QString corrected, qsizetype location,
                                        std::optional<QByteArray> originalHtml)
{
    const std::optional<TextRange> selected = inspector_->selectedTextRange(app.pid);
    // Under the selection the in-place write leaves over it, else found by its words where it began.
    const TextRange range = selected && selected->location == location && selected->length > 0
                                ? *selected
                                : rangeOfWords(TextRange{location, corrected.size()}, corrected, app.pid);
    context_ = Context{std::move(app), std::move(original), std::move(corrected), range, std::move(originalHtml)};
    if (!checkAvailability())
        context_.reset();
    return context_.has_value();
}

QCoro::Task<UndoOutcome> CorrectionUndo::undo()
{
    if (!checkAvailability())
        co_return UndoOutcome::unavailable;
    const Context taken = *std::exchange(context_, std::nullopt);
    if (!inspector_->selectRange(taken.range, taken.app.pid))
        co_return UndoOutcome::failed;
    // Past this point `this` is not touched: the wait and the write suspend.
    co_return co_await writeOverSelection(inspector_, replacer_, taken);
}

QCoro::Task<UndoOutcome> CorrectionUndo::writeOverSelection(std::shared_ptr<TextFieldInspector> inspector,
                                                            std::shared_ptr<SelectionReplacing> replacer, Context context)
{
    // A browser shows the selection it was given a moment later.
    std::optional<QString> selected = inspector->selectedWords(context.app.pid);
    for (int waited = 0; selected != context.corrected && waited < selectionShownBoundMs; waited += selectionPollMs) {
        const std::chrono::milliseconds pause(selectionPollMs);
        co_await sleepFor(pause);
        selected = inspector->selectedWords(context.app.pid);
    }
    if (selected != context.corrected)
        co_return UndoOutcome::failed;
    co_return co_await writeOriginalBack(std::move(replacer), std::move(context));
}

QCoro::Task<UndoOutcome> CorrectionUndo::writeOriginalBack(std::shared_ptr<SelectionReplacing> replacer, Context context)
{
    try {
        const Replacement original{context.original, context.originalHtml};
        const ReplaceOutcome outcome = co_await replacer->replaceSelection(
            context.app, context.corrected, SelectionSource::accessibility, std::nullopt, original, nullptr);
        const bool restored = outcome == ReplaceOutcome::applied || outcome == ReplaceOutcome::unchanged;
        co_return restored ? UndoOutcome::restored : UndoOutcome::failed;
    } catch (...) {
        co_return UndoOutcome::failed;
    }
}

} // namespace ww
