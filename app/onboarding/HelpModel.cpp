/*
 * Keeps the help window's texts and the two shortcut texts, reading the shortcuts through the
 * given functions at construction and on each refresh, and signals after each update.
 */
#include "app/onboarding/HelpModel.h"

namespace ww {

HelpModel::HelpModel(HelpStrings strings, CurrentShortcut currentShortcut, DesktopSession session,
                     CurrentShortcut undoShortcut, QObject *parent)
    : QObject(parent), strings_(std::move(strings)), currentShortcut_(std::move(currentShortcut)), session_(session),
      currentUndoShortcut_(std::move(undoShortcut))
{
    shortcut_ = describedShortcut();
    // The undo function may be empty, as it is by default, and calling an empty std::function
    // throws.
    undoShortcut_ = currentUndoShortcut_ ? currentUndoShortcut_() : std::nullopt;
}

void HelpModel::setStrings(HelpStrings strings)
{
    strings_ = std::move(strings);
    emit stringsChanged();
    refreshShortcut();
}

void HelpModel::refreshShortcut()
{
    shortcut_ = describedShortcut();
    undoShortcut_ = currentUndoShortcut_ ? currentUndoShortcut_() : std::nullopt;
    emit shortcutChanged(shortcut_);
}

QString HelpModel::describedShortcut() const
{
    return currentShortcut_().value_or(strings_.shortcutNotSet);
}

} // namespace ww
