/*
 * Asks which application is in front and, if it is in an X window, passes on its process's
 * selected-text bounds; otherwise the place is unknown.
 */
#include "app/hotkey/indicator/FrontmostCaret.h"

namespace ww {

FrontmostCaret::FrontmostCaret(std::shared_ptr<const FrontmostAppProvider> frontmost,
                               std::shared_ptr<const TextFieldInspector> fields)
    : frontmost_(std::move(frontmost)), fields_(std::move(fields))
{
}

std::optional<QRectF> FrontmostCaret::caretBounds() const
{
    const std::optional<TargetApp> app = frontmost_->frontmostApp();
    return app && frontmost_->isInXWindow(*app) ? fields_->selectedTextBounds(app->pid) : std::nullopt;
}

} // namespace ww
