#pragma once

#include "app/hotkey/indicator/CaretLocating.h"

namespace ww::test {

// The selected text where the test puts it.
struct FixedCaret final : CaretLocating {
    explicit FixedCaret(std::optional<QRectF> bounds) : bounds(bounds) {}
    std::optional<QRectF> bounds;
    std::optional<QRectF> caretBounds() const override { return bounds; }
};

} // namespace ww::test
