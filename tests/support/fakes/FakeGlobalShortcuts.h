#pragma once

#include "app/flow/GlobalShortcuts.h"

#include <QHash>

namespace ww::test {

// The global-shortcut package in memory: shortcuts per name, registered unless `taken` says another
// program holds the combination; `press` plays a key-down of a registered name.
class FakeGlobalShortcuts final : public GlobalShortcuts {
public:
    std::optional<Shortcut> shortcut(const ShortcutName &name) const override
    {
        return stored.contains(name.name) ? stored.value(name.name) : name.defaultShortcut;
    }
    void setShortcut(const ShortcutName &name, std::optional<Shortcut> shortcut) override { stored[name.name] = shortcut; }
    QString displayText(const Shortcut &shortcut) const override
    {
        return QStringLiteral("key %1 mods %2").arg(shortcut.carbonKeyCode).arg(shortcut.carbonModifiers);
    }
    bool isRegistered(const ShortcutName &name) const override
    {
        const std::optional<Shortcut> current = shortcut(name);
        return enabled.contains(name.name) && !paused && current && current != taken;
    }
    void enable(const QList<ShortcutName> &names) override
    {
        for (const ShortcutName &name : names)
            enabled.insert(name.name, true);
    }
    void setPaused(bool pause) override { paused = pause; }

    void press(const QString &name)
    {
        if (enabled.contains(name) && !paused)
            emit keyDown(name);
    }

    QHash<QString, std::optional<Shortcut>> stored;
    QHash<QString, bool> enabled;
    std::optional<Shortcut> taken;
    bool paused = false;
};

} // namespace ww::test
