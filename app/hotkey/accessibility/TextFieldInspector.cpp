/*
 * Answers each query about a process's text field by asking the focus for that field anew, so
 * nothing is kept between calls and two in a row may reach different fields. Without a field the
 * reads give nothing and the selecting gives false. Plain reads go straight to the field, while
 * those in words pass through the in-place replacement's helpers, which put embedded objects' own
 * words in.
 */
#include "app/hotkey/accessibility/TextFieldInspector.h"

#include "app/hotkey/accessibility/InPlaceReplace.h"

namespace ww {

// Held by reference: the focus must outlive the inspector.
AXTextFieldInspector::AXTextFieldInspector(AccessibleFocus &focus) : focus_(focus) {}

std::optional<QRectF> AXTextFieldInspector::selectedTextBounds(std::int32_t pid) const
{
    const std::shared_ptr<AXTextField> field = focus_.focusedTextField(pid);
    if (!field)
        return std::nullopt;
    const std::optional<TextRange> range = field->selectedTextRange();
    if (!range)
        return std::nullopt;
    const std::optional<QRectF> rect = field->bounds(*range);
    // Width is not tested: a caret's rectangle, 0 wide and 16 high at (300, 200), passes.
    if (!rect || rect->height() <= 0 || rect->topLeft() == QPointF(0, 0))
        return std::nullopt;
    return rect;
}

bool AXTextFieldInspector::selectRange(TextRange range, std::int32_t pid)
{
    // Only negatives are refused here: a zero length goes through, and the end is not compared
    // with the text's length.
    if (range.location < 0 || range.length < 0)
        return false;
    const std::shared_ptr<AXTextField> field = focus_.focusedTextField(pid);
    return field && field->setSelectedTextRange(range);
}

std::optional<QString> AXTextFieldInspector::selectedText(std::int32_t pid) const
{
    const std::shared_ptr<AXTextField> field = focus_.focusedTextField(pid);
    return field ? field->selectedText() : std::nullopt;
}

std::optional<QString> AXTextFieldInspector::value(std::int32_t pid) const
{
    const std::shared_ptr<AXTextField> field = focus_.focusedTextField(pid);
    return field ? field->value() : std::nullopt;
}

std::optional<TextRange> AXTextFieldInspector::selectedTextRange(std::int32_t pid) const
{
    const std::shared_ptr<AXTextField> field = focus_.focusedTextField(pid);
    return field ? field->selectedTextRange() : std::nullopt;
}

std::optional<QString> AXTextFieldInspector::words(TextRange range, std::int32_t pid) const
{
    const std::shared_ptr<AXTextField> field = focus_.focusedTextField(pid);
    // A text here also proves the field non-null for the dereference below; `wordsIn` gives
    // nothing for a range past this text's end.
    const std::optional<QString> text = field ? field->value() : std::nullopt;
    return text ? wordsIn(*field, *text, range) : std::nullopt;
}

std::optional<QString> AXTextFieldInspector::selectedWords(std::int32_t pid) const
{
    const std::shared_ptr<AXTextField> field = focus_.focusedTextField(pid);
    // The `ww::` is needed: unqualified, the name would find this member, which takes a pid, and
    // hide the free function.
    return field ? ww::selectedWords(*field) : std::nullopt;
}

} // namespace ww
