#include "app/hotkey/registration/UndoShortcut.h"

namespace ww {

UndoShortcut::UndoShortcut(GlobalShortcuts &shortcuts, std::function<void()> onPress)
    : shortcuts_(shortcuts), onPress_(std::move(onPress))
{
}

UndoShortcut::~UndoShortcut()
{
    release();
}

QString UndoShortcut::offer(bool offered)
{
    const ShortcutName &name = undoCorrectionShortcut();
    const std::optional<Shortcut> keys = undoKeys(shortcuts_);
    if (!offered || !keys) {
        release();
        return {};
    }
    if (!listener_)
        listener_ = shortcuts_.onKeyDown(name, onPress_);
    if (!shortcuts_.isRegistered(name)) {
        release();
        return {};
    }
    return shortcuts_.displayText(*keys);
}

void UndoShortcut::release()
{
    if (!listener_)
        return;
    listener_.reset();
    shortcuts_.unregisterShortcut(undoCorrectionShortcut());
}

} // namespace ww
