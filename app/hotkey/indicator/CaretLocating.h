#pragma once

#include <QRectF>

#include <optional>

namespace ww {

// Where the selected text stands on screen, for the indicator to stand beside it.
class CaretLocating {
public:
    virtual ~CaretLocating() = default;
    // The selected text's rectangle on screen, in the desktop's pixels (origin top left), if known.
    virtual std::optional<QRectF> caretBounds() const = 0;
};

} // namespace ww
