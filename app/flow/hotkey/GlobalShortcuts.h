#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ww {

// A key with modifiers as the settings store it: the physical key's macOS virtual key code and
// the modifier flag mask (Command 0x100000, Shift 0x20000, Option 0x80000, Control 0x40000).
struct Shortcut {
    std::uint32_t keyCode = 0;
    std::uint64_t modifierFlags = 0;

    friend bool operator==(const Shortcut &, const Shortcut &) = default;
};

// A named shortcut of the program with the shortcut it has until the user picks another.
struct ShortcutName {
    QString name;
    std::optional<Shortcut> defaultShortcut;

    friend bool operator==(const ShortcutName &, const ShortcutName &) = default;
};

// The program's one shortcut: Command+Shift+] (Ctrl+Shift+] on this platform).
const ShortcutName &correctSelectionShortcut();

// What the program uses of the global-shortcut package: registering a name's stored shortcut with
// the system, and hearing its key-down events. Used on the main thread only.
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
    // key-ups or auto-repeat), one at a time, until the subscription is dropped.
    [[nodiscard]] virtual std::unique_ptr<Subscription> onKeyDown(const ShortcutName &name, std::function<void()> onPress) = 0;
};

} // namespace ww
