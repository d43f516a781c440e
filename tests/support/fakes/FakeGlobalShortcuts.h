#pragma once

#include "app/flow/hotkey/GlobalShortcuts.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace ww::test {

// The global-shortcut package in memory: press() and release() stand in for the key events.
class FakeGlobalShortcuts final : public GlobalShortcuts {
public:
    bool registerShortcut(const ShortcutName &name) override
    {
        if (!refuseRegistration)
            registered.insert(name.name);
        return isRegistered(name);
    }
    void unregisterShortcut(const ShortcutName &name) override { registered.erase(name.name); }
    bool isRegistered(const ShortcutName &name) const override { return registered.contains(name.name); }

    std::unique_ptr<Subscription> onKeyDown(const ShortcutName &name, std::function<void()> onPress) override
    {
        auto listener = std::make_shared<Listener>(Listener{name.name, std::move(onPress)});
        listeners.push_back(listener);
        return std::make_unique<Handle>(listener);
    }

    // A key-down of the named shortcut: every live listener of that name hears it.
    void press(const QString &name)
    {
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
        std::size_t live = 0;
        for (const auto &weak : listeners)
            live += weak.expired() ? 0 : 1;
        return live;
    }

    std::set<QString> registered;
    bool refuseRegistration = false;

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
