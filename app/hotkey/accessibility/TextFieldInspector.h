#pragma once

#include "app/ports/AXTextField.h"
#include "app/ports/AccessibleFocus.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace ww {

// What the undo and the indicator's caret anchor read and set in the focused field of a process.
class TextFieldInspector {
public:
    virtual ~TextFieldInspector() = default;
    // Screen rectangle of the selection; nothing for an empty rectangle or one at (0, 0).
    virtual std::optional<QRectF> selectedTextBounds(std::int32_t pid) const = 0;
    virtual bool selectRange(TextRange range, std::int32_t pid) = 0;
    virtual std::optional<QString> selectedText(std::int32_t pid) const = 0;
    virtual std::optional<QString> value(std::int32_t pid) const = 0;
    virtual std::optional<TextRange> selectedTextRange(std::int32_t pid) const = 0;
    // The text of `range`, or the selected text, with each embedded object's own words in its place.
    virtual std::optional<QString> words(TextRange range, std::int32_t pid) const = 0;
    virtual std::optional<QString> selectedWords(std::int32_t pid) const = 0;
};

class AXTextFieldInspector : public TextFieldInspector {
public:
    explicit AXTextFieldInspector(AccessibleFocus &focus);

    std::optional<QRectF> selectedTextBounds(std::int32_t pid) const override;
    bool selectRange(TextRange range, std::int32_t pid) override;
    std::optional<QString> selectedText(std::int32_t pid) const override;
    std::optional<QString> value(std::int32_t pid) const override;
    std::optional<TextRange> selectedTextRange(std::int32_t pid) const override;
    std::optional<QString> words(TextRange range, std::int32_t pid) const override;
    std::optional<QString> selectedWords(std::int32_t pid) const override;

private:
    AccessibleFocus &focus_;
};

} // namespace ww
