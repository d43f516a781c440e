/*
 * Grabs a key on the X root window so that its press arrives whichever window has the focus. A
 * passive grab matches the modifier state exactly, so grabKey() asks for one grab per CapsLock and
 * NumLock state from lockVariants(), and keeps all or none. The KeyGrab it returns records those
 * states, and ungrabKey() must be given it to release the same set.
 */
#include "platform/linux/shortcut/KeyGrab.h"

#include "platform/linux/x11/X11Connection.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace ww {

std::vector<std::uint16_t> lockVariants()
{
    const std::uint16_t numLock = numLockMask();
    // With NumLock on Mod2 (16) and CapsLock at 2, the result is 0, 2, 16 and 18; without a
    // NumLock modifier it is 0 and 2.
    std::vector<std::uint16_t> variants{0, XCB_MOD_MASK_LOCK};
    if (numLock != 0) {
        variants.push_back(numLock);
        variants.push_back(numLock | XCB_MOD_MASK_LOCK);
    }
    return variants;
}

std::uint16_t xModifiers(Qt::KeyboardModifiers modifiers)
{
    std::uint16_t mask = 0;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

std::uint16_t numLockMask()
{
    Display *display = x11::display();
    if (!display)
        return 0;
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap *map = XGetModifierMapping(display);
    std::uint16_t mask = 0;
    // Unused slots in the map hold key code 0, so a keymap without NumLock must not be searched: 0
    // would match an empty slot.
    if (map && numLock != 0) {
        for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
            for (int i = 0; i < map->max_keypermod; ++i) {
                // The map has eight rows of max_keypermod slots, and the row number is the
                // modifier's bit. With 4 slots a row, NumLock in slot 17 is in row 4, giving 1 <<
                // 4 = 16.
                if (map->modifiermap[modifier * map->max_keypermod + i] == numLock)
                    mask = static_cast<std::uint16_t>(1u << modifier);
            }
        }
    }
    if (map)
        XFreeModifiermap(map);
    return mask;
}

std::optional<KeyGrab> grabKey(std::uint8_t keyCode, std::uint16_t modifiers)
{
    xcb_connection_t *connection = x11::connection();
    // Key code 0 means any key in an X grab, so it is turned away here.
    if (!connection || keyCode == 0)
        return std::nullopt;
    const std::uint32_t root = x11::rootWindow();
    KeyGrab grab{keyCode, modifiers, lockVariants()};
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint16_t variant : grab.lockVariants) {
        // Not owner_events: the press always comes to the root window, also while one of our own
        // windows has the focus.
        cookies.push_back(xcb_grab_key_checked(connection, 0, root, modifiers | variant, keyCode, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    }
    bool grabbed = true;
    // All requests are sent before the first check, which saves a round trip for each. The loop
    // goes on after a failure so that each cookie's error is collected and freed.
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
            grabbed = false; // BadAccess: another client holds this combination
            std::free(error);
        }
    }
    if (!grabbed) {
        ungrabKey(grab); // releases only our own grabs
        return std::nullopt;
    }
    return grab;
}

void ungrabKey(const KeyGrab &grab)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection)
        return;
    const std::uint32_t root = x11::rootWindow();
    // Uses the recorded states rather than asking again: NumLock may have moved to another
    // modifier since the grab.
    for (const std::uint16_t variant : grab.lockVariants)
        xcb_ungrab_key(connection, grab.keyCode, root, grab.modifiers | variant);
    xcb_flush(connection);
}

} // namespace ww
