#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ww {

// A key with modifiers: the physical key's macOS virtual key code and the modifier flag mask
// (Command 0x100000, Shift 0x20000, Option 0x80000, Control 0x40000). On this platform Command is
// Ctrl, Option is Alt and Control is Super.
struct Shortcut {
    std::uint32_t keyCode = 0;
    std::uint64_t modifierFlags = 0;

    friend bool operator==(const Shortcut &, const Shortcut &) = default;
};

namespace modifierFlag {
inline constexpr std::uint64_t command = 0x100000;
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t option = 0x80000;
inline constexpr std::uint64_t control = 0x40000;
} // namespace modifierFlag

// A named shortcut of the program with the shortcut it has until the user picks another.
struct ShortcutName {
    QString name;
    std::optional<Shortcut> defaultShortcut;

    friend bool operator==(const ShortcutName &, const ShortcutName &) = default;
};

// The program's one shortcut: Command+Shift+] (Ctrl+Shift+] on this platform).
const ShortcutName &correctSelectionShortcut();

// What the program uses of the global-shortcut package: a name's stored shortcut and its display
// text, registering it with the system, hearing its key-down events, and what the recorder control
// of the settings needs. Used on the main thread only.
class GlobalShortcuts {
public:
    // Delivery of key-down events lasts as long as this object.
    class Subscription {
    public:
        virtual ~Subscription() = default;
    };

    virtual ~GlobalShortcuts() = default;

    // Registers the name's stored shortcut unless it already is; true when it is registered after.
    virtual bool registerShortcut(const ShortcutName &name) = 0;
    virtual void unregisterShortcut(const ShortcutName &name) = 0;
    virtual bool isRegistered(const ShortcutName &name) const = 0;

    // Calls `onPress` on the main thread for every key-down of the name's shortcut (never for
    // key-ups or auto-repeat), one at a time, until the subscription is dropped. Registers the
    // shortcut first unless it is registered already.
    [[nodiscard]] virtual std::unique_ptr<Subscription> onKeyDown(const ShortcutName &name, std::function<void()> onPress) = 0;
    // A press that reached the program another way than its own grab (the desktop's shortcut
    // service, or the desktop running the program's command): heard by the name's listeners as a
    // key-down is.
    virtual void press(const ShortcutName &name) = 0;

    // The stored shortcut: the name's default until the user chooses one, nothing once removed or
    // when the stored value cannot be read.
    virtual std::optional<Shortcut> shortcut(const ShortcutName &name) const = 0;
    // Stores the user's choice (nothing removes it); a registered name is registered anew at once.
    virtual void setShortcut(const ShortcutName &name, std::optional<Shortcut> shortcut) = 0;
    // As menus write it, e.g. "Ctrl+Shift+]".
    virtual QString displayText(const Shortcut &shortcut) const = 0;
    // While the recorder records, registered shortcuts let their keys through. They stay registered:
    // a pause is not a lost registration.
    virtual void setPaused(bool paused) = 0;
};

} // namespace ww
