#pragma once

#include "app/flow/GlobalShortcuts.h"
#include "platform/linux/shortcut/KeyGrab.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QSettings>

namespace ww {

// The global shortcuts of this application on X11: stored in `settings`, grabbed on the root
// window (a combination another client holds is not registered), matched by key code and
// modifiers (never by symbol: with Shift the "]" key reads "}"), reported on key-down once per
// press however long it is held, and grabbed again when the keymap changes. Without an X server
// nothing is ever registered. `settings` must outlive it.
class X11GlobalShortcuts final : public GlobalShortcuts, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11GlobalShortcuts(QSettings &settings, QObject *parent = nullptr);
    ~X11GlobalShortcuts() override;

    std::optional<Shortcut> shortcut(const ShortcutName &name) const override;
    void setShortcut(const ShortcutName &name, std::optional<Shortcut> shortcut) override;
    QString displayText(const Shortcut &shortcut) const override;
    bool isRegistered(const ShortcutName &name) const override;
    void enable(const QList<ShortcutName> &names) override;
    void setPaused(bool paused) override;

private:
    struct Registration {
        ShortcutName name;
        std::optional<Shortcut> shortcut; // what was grabbed
        std::optional<KeyGrab> grab;
        bool held = false;
        std::uint32_t lastReleaseTime = 0;
    };

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    bool handleKey(bool press, std::uint8_t keyCode, std::uint16_t state, std::uint32_t time);
    void registerShortcut(Registration &registration);
    void unregisterShortcut(Registration &registration);
    void registerAllAgain();

    QSettings &settings_;
    QHash<QString, Registration> enabled_;
    bool paused_ = false;
    bool regrabQueued_ = false;
    std::uint8_t xkbFirstEvent_ = 0;
};

} // namespace ww
