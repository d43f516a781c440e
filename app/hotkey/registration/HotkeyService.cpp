/*
 * Holds one key-down subscription, dropping the old one before making the next.
 */
#include "app/hotkey/registration/HotkeyService.h"

namespace ww {

void HotkeyService::start(const ShortcutName &name, std::function<void()> handler)
{
    listener_.reset();
    listener_ = shortcuts_.onKeyDown(name, std::move(handler));
}

} // namespace ww
