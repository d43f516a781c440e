/*
 * Keeps registrations, stored combinations and listeners as three separate records tied together
 * by the shortcut's name. onKeyDown() registers the name and returns a handle that owns the
 * listener, so dropping the handle ends the listening. press() looks only at the live listeners:
 * neither `registered` nor `paused` holds a key event back.
 */
#pragma once

#include "app/ports/GlobalShortcuts.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace ww::test {

// The global-shortcut package in memory: press() and release() stand in for the key events;
// `refuseRegistration` stands for another program holding the combination.
class FakeGlobalShortcuts final : public GlobalShortcuts {
public:
    bool registerShortcut(const ShortcutName &name) override
    {
        // A name with neither a stored nor a default combination cannot be registered. Refusal
        // stops new registrations only: a name registered earlier stays registered, and the call
        // still returns true for it.
        if (!refuseRegistration && shortcut(name))
            registered.insert(name.name);
        return isRegistered(name);
    }
    void unregisterShortcut(const ShortcutName &name) override { registered.erase(name.name); }
    // A pause lets the keys through; it does not unregister.
    bool isRegistered(const ShortcutName &name) const override { return registered.contains(name.name); }

    std::unique_ptr<Subscription> onKeyDown(const ShortcutName &name, std::function<void()> onPress) override
    {
        registerShortcut(name);
        // The listener is added even when the registration above was refused.
        auto listener = std::make_shared<Listener>(Listener{name.name, std::move(onPress)});
        listeners.push_back(listener);
        return std::make_unique<Handle>(listener);
    }

    std::optional<Shortcut> shortcut(const ShortcutName &name) const override
    {
        const auto found = stored.find(name.name);
        // An entry that holds no value means the shortcut was cleared, and it hides the default.
        // Only a name without an entry falls back to the default.
        return found == stored.end() ? name.defaultShortcut : found->second;
    }
    void setShortcut(const ShortcutName &name, std::optional<Shortcut> shortcut) override
    {
        stored[name.name] = shortcut;
        // Clearing a combination also unregisters the name, but setting one does not register it.
        if (registered.contains(name.name) && !shortcut)
            registered.erase(name.name);
    }
    QString displayText(const Shortcut &shortcut) const override
    {
        // The key code is written in decimal and the modifiers in hexadecimal: code 36 with
        // modifier value 255 gives "key 36 modifiers ff".
        return QStringLiteral("key %1 modifiers %2").arg(shortcut.keyCode).arg(shortcut.modifiers.toInt(), 0, 16);
    }
    bool canStore(const Shortcut &shortcut) const override { return !unstorableKeys.contains(shortcut.keyCode); }
    void setPaused(bool pause) override { paused = pause; }
    void press(const ShortcutName &name) override { press(name.name); }

    // A key-down of the named shortcut: every live listener of that name hears it.
    void press(const QString &name)
    {
        // Walks a copy because a callback may subscribe again and grow `listeners` during the
        // loop; a listener added that way first hears the next press. The locked pointer keeps a
        // listener alive while it runs, even if it drops its own handle.
        const auto current = listeners;
        for (const std::weak_ptr<Listener> &weak : current) {
            if (const auto listener = weak.lock(); listener && listener->name == name)
                listener->onPress();
        }
    }
    // Key-ups reach no listener: the package delivers key-downs only.
    void release(const QString &) {}

    std::size_t liveListeners() const
    {
        // Expired entries are not removed from `listeners`, so its size is no measure of who is
        // still subscribed.
        std::size_t live = 0;
        for (const auto &weak : listeners)
            live += weak.expired() ? 0 : 1;
        return live;
    }

    std::set<QString> registered;
    std::map<QString, std::optional<Shortcut>> stored;
    bool refuseRegistration = false;
    std::set<std::uint32_t> unstorableKeys;
    bool paused = false;

private:
    struct Listener {
        QString name;
        std::function<void()> onPress;
    };
    struct Handle final : Subscription {
        explicit Handle(std::shared_ptr<Listener> listener) : listener(std::move(listener)) {}
        std::shared_ptr<Listener> listener;
    };
    std::vector<std::weak_ptr<Listener>> listeners;
};

} // namespace ww::test
