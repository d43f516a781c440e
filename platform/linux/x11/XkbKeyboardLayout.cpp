#include "platform/linux/x11/XkbKeyboardLayout.h"

#include "platform/linux/x11/X11Connection.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace ww {

namespace {

xkb_context *context()
{
    static xkb_context *const shared = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    return shared;
}

using State = std::unique_ptr<xkb_state, decltype(&xkb_state_unref)>;

// The keysym of each key with Control held in `group`.
template <typename F>
void forEachKey(xkb_keymap *keymap, unsigned group, F visit)
{
    const State state(xkb_state_new(keymap), &xkb_state_unref);
    if (!state)
        return;
    const xkb_mod_index_t control = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
    const xkb_mod_mask_t controlMask = control == XKB_MOD_INVALID ? 0 : (1u << control);
    xkb_state_update_mask(state.get(), controlMask, 0, 0, 0, 0, group);
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap); ++key) {
        if (!visit(key, xkb_keysym_to_utf32(xkb_state_key_get_one_sym(state.get(), key))))
            return;
    }
}

bool typesEveryLatinLetter(xkb_keymap *keymap, unsigned group)
{
    unsigned found = 0;
    forEachKey(keymap, group, [&found](xkb_keycode_t, char32_t character) {
        if (character >= U'a' && character <= U'z')
            found |= 1u << (character - U'a');
        return true;
    });
    return found == (1u << 26) - 1;
}

} // namespace

std::unique_ptr<XkbKeyboardLayout> XkbKeyboardLayout::load(KeyboardLayoutKind kind)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection || !context())
        return nullptr;
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0)
        return nullptr;
    std::shared_ptr<xkb_keymap> keymap(
        xkb_x11_keymap_new_from_device(context(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap)
        return nullptr;

    if (kind == KeyboardLayoutKind::current) {
        const State state(xkb_x11_state_new_from_device(keymap.get(), connection, device), &xkb_state_unref);
        if (!state)
            return nullptr;
        return std::make_unique<XkbKeyboardLayout>(keymap, xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE));
    }
    for (xkb_layout_index_t group = 0; group < xkb_keymap_num_layouts(keymap.get()); ++group) {
        if (typesEveryLatinLetter(keymap.get(), group))
            return std::make_unique<XkbKeyboardLayout>(keymap, group);
    }
    return nullptr;
}

KeyboardLayoutLoader XkbKeyboardLayout::loader()
{
    return [](KeyboardLayoutKind kind) -> std::unique_ptr<KeyboardLayout> { return load(kind); };
}

std::unique_ptr<XkbKeyboardLayout> XkbKeyboardLayout::unitedStates()
{
    if (!context())
        return nullptr;
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    std::shared_ptr<xkb_keymap> keymap(xkb_keymap_new_from_names(context(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
                                       &xkb_keymap_unref);
    return keymap ? std::make_unique<XkbKeyboardLayout>(keymap, 0) : nullptr;
}

XkbKeyboardLayout::XkbKeyboardLayout(std::shared_ptr<xkb_keymap> keymap, unsigned group)
    : keymap_(std::move(keymap)), group_(group)
{
}

std::optional<quint16> XkbKeyboardLayout::keyCode(QChar character) const
{
    std::optional<quint16> code;
    forEachKey(keymap_.get(), group_, [&](xkb_keycode_t key, char32_t produced) {
        if (produced != character.unicode())
            return true;
        code = static_cast<quint16>(key);
        return false;
    });
    return code;
}

} // namespace ww

namespace ww {

char32_t XkbKeyboardLayout::character(unsigned keyCode) const
{
    const xkb_keysym_t *symbols = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), keyCode, group_, 0, &symbols);
    return count > 0 ? xkb_keysym_to_utf32(symbols[0]) : 0;
}

} // namespace ww
