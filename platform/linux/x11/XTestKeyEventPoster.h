#pragma once

#include "app/ports/KeyEventPoster.h"

#include <optional>

namespace ww {

// Posts Ctrl plus the key through XTest into the active window, once no key is held any more (the
// shortcut's grab lasts until its key is released, and a held Shift would make Ctrl+C into
// Ctrl+Shift+C): it waits up to a second, then releases what is still held. Whether keys may reach
// the target at all (a terminal, a native Wayland window) is decided before it is asked. Nothing is
// posted, and the post fails, when another window became active during the wait. The resolver must
// outlive the poster.
class XTestKeyEventPoster final : public KeyEventPoster {
public:
    explicit XTestKeyEventPoster(const KeyCodeResolver &resolver);

    QCoro::Task<bool> postCommand(QChar character, quint16 fallbackKeyCode) override;

private:
    unsigned keyCodeFor(QChar character, quint16 fallbackKeyCode) const;

    const KeyCodeResolver &resolver_;
};

} // namespace ww
