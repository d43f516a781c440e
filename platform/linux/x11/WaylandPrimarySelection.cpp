#include "platform/linux/x11/WaylandPrimarySelection.h"

#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/SelectionOwner.h"
#include "platform/linux/x11/X11Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ww::x11 {

std::optional<QString> waylandPrimarySelection()
{
    if (QGuiApplication::clipboard()->ownsSelection())
        return std::nullopt;
    const QList<std::uint32_t> clients = clientWindows();
    if (selectionOwnedWithin(Selection::primary, std::span(clients.data(), clients.size())))
        return std::nullopt;
    std::optional<QString> text = X11Clipboard(QClipboard::Selection).readString();
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace ww::x11
