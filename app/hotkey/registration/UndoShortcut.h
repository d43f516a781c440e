#pragma once

#include "app/ports/GlobalShortcuts.h"

#include <QString>

#include <functional>
#include <memory>

namespace ww {

// The key that undoes the last correction. It is registered only while the card offers Undo, so it
// takes nothing from other programs the rest of the time, and never where the user gave the
// program's own shortcut the same keys. The user's field keeps the focus throughout: a grabbed key
// reaches the program without any window of its own becoming active. Main thread.
class UndoShortcut {
public:
    // `onPress` runs for each press while the key is offered; `shortcuts` outlives this object.
    UndoShortcut(GlobalShortcuts &shortcuts, std::function<void()> onPress);
    ~UndoShortcut();

    UndoShortcut(const UndoShortcut &) = delete;
    UndoShortcut &operator=(const UndoShortcut &) = delete;

    // Registers the key while `offered` and releases it otherwise. Gives the key as menus write it
    // while it undoes, and nothing when it does not (not offered, or the keys are taken).
    QString offer(bool offered);

private:
    void release();

    GlobalShortcuts &shortcuts_;
    std::function<void()> onPress_;
    std::unique_ptr<GlobalShortcuts::Subscription> listener_;
};

} // namespace ww
