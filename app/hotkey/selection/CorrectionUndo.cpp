#include "app/hotkey/selection/CorrectionUndo.h"

namespace ww {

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

bool CorrectionUndo::rememberWhereShown(TargetApp app, QString original, QString corrected, qsizetype location,
                                        std::optional<QByteArray> originalHtml)
{
    const std::optional<TextRange> selected = inspector_->selectedTextRange(app.pid);
    const TextRange range = selected && selected->location == location && selected->length > 0
                                ? *selected
                                : TextRange{location, corrected.size()};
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
    const std::optional<QString> selected = inspector_->selectedWords(taken.app.pid);
    if (!selected || *selected != taken.corrected)
        co_return UndoOutcome::failed;
    // Past this point `this` is not touched: the write suspends.
    co_return co_await writeOriginalBack(replacer_, taken);
}

QCoro::Task<UndoOutcome> CorrectionUndo::writeOriginalBack(std::shared_ptr<SelectionReplacing> replacer, Context context)
{
    try {
        const ReplaceOutcome outcome = co_await replacer->replaceSelection(
            context.app, context.corrected, SelectionSource::accessibility, std::nullopt,
            Replacement{context.original, context.originalHtml}, nullptr);
        const bool restored = outcome == ReplaceOutcome::applied || outcome == ReplaceOutcome::unchanged;
        co_return restored ? UndoOutcome::restored : UndoOutcome::failed;
    } catch (...) {
        co_return UndoOutcome::failed;
    }
}

} // namespace ww
