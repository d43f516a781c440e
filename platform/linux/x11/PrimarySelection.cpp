/*
 * Chooses between two ways of reading the primary selection, by whether the target is in front in
 * an X window. Both check the owner before they read the text, since another owner's text is not
 * the target's.
 */
#include "platform/linux/x11/PrimarySelection.h"

#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/SelectionOwner.h"
#include "platform/linux/x11/WindowProcess.h"
#include "platform/linux/x11/X11Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ww::x11 {

namespace {

std::optional<QString> primaryText()
{
    std::optional<QString> text = X11Clipboard(QClipboard::Selection).readString();
    // Empty text counts as no selection.
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> targetPrimarySelection(const TargetApp &app)
{
    if (clipboardOwnerProcess(true) != app.pid)
        return std::nullopt;
    return primaryText();
}

std::optional<QString> waylandPrimarySelection()
{
    // This program's owning window need not be in the managed list used below, so its own
    // selection is ruled out separately.
    if (QGuiApplication::clipboard()->ownsSelection())
        return std::nullopt;
    const QList<std::uint32_t> clients = clientWindows();
    if (selectionOwnedWithin(Selection::primary, std::span(clients.data(), clients.size())))
        return std::nullopt;
    return primaryText();
}

} // namespace ww::x11

namespace ww {

std::optional<QString> X11PrimarySelection::primarySelection(const TargetApp &app) const
{
    return windows_->isInXWindow(app) ? x11::targetPrimarySelection(app) : x11::waylandPrimarySelection();
}

} // namespace ww
