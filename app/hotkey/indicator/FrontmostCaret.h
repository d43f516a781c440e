#pragma once

#include "app/hotkey/accessibility/TextFieldInspector.h"
#include "app/hotkey/indicator/CaretLocating.h"
#include "app/ports/TargetApp.h"

#include <memory>

namespace ww {

// The selection of the application in front, as its focused field tells it. Only an X window's
// field reports the screen's coordinates: a native Wayland window's are its own, and tell nothing.
class FrontmostCaret final : public CaretLocating {
public:
    FrontmostCaret(std::shared_ptr<const FrontmostAppProvider> frontmost, std::shared_ptr<const TextFieldInspector> fields);

    std::optional<QRectF> caretBounds() const override;

private:
    std::shared_ptr<const FrontmostAppProvider> frontmost_;
    std::shared_ptr<const TextFieldInspector> fields_;
};

} // namespace ww
