#pragma once

#include "app/ports/KeyEventPoster.h"

namespace ww {

// Looks the character up on the ASCII-capable layout first, then on the current one. The layouts are
// loaded anew on every call, so a layout change takes effect at the next post.
class KeyboardLayoutResolver final : public KeyCodeResolver {
public:
    using LayoutLoader = KeyboardLayoutLoader;
    explicit KeyboardLayoutResolver(LayoutLoader layout) : layout_(std::move(layout)) {}
    std::optional<quint16> keyCode(QChar character) const override;

private:
    LayoutLoader layout_;
};

} // namespace ww
