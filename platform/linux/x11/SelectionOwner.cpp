/*
 * Finds the selection's owner window and climbs its parents until one is in `topLevels` or the
 * root is next. Each level climbed costs a round trip to the server.
 */
#include "platform/linux/x11/SelectionOwner.h"

#include "platform/linux/x11/X11Connection.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace ww::x11 {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Bounds the climb, and with it the round trips, however deep the owner lies.
constexpr int deepestNesting = 32;

} // namespace

bool selectionOwnedWithin(Selection selection, std::span<const std::uint32_t> topLevels)
{
    xcb_connection_t *c = connection();
    if (!c || topLevels.empty())
        return false;
    const std::uint32_t selectionAtom = selection == Selection::clipboard ? atom("CLIPBOARD") : std::uint32_t{XCB_ATOM_PRIMARY};
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selectionAtom), nullptr), &std::free);
    xcb_window_t window = owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
    for (int level = 0; level < deepestNesting && window != XCB_WINDOW_NONE; ++level) {
        if (std::find(topLevels.begin(), topLevels.end(), window) != topLevels.end())
            return true;
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
        // The window just tested is a child of the root, so no ancestor is left to compare. A
        // failed reply, as for a window destroyed meanwhile, ends the climb too.
        if (!tree || tree->parent == tree->root)
            return false;
        window = tree->parent;
    }
    return false;
}

} // namespace ww::x11
