#pragma once

#include "app/ports/GlobalShortcuts.h"
#include "platform/linux/shortcut/KeyGrab.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>
#include <QSettings>

#include <vector>

namespace ww {

// The global shortcuts of this application on X11: stored in `settings`, grabbed on the root
// window (a combination another client holds is not registered), matched by key code and
// modifiers (never by symbol: with Shift the "]" key reads "}"), reported on key-down once per
// press however long it is held, and grabbed again when the keymap changes. A pause lets the keys
// through without unregistering: a shortcut grabbed when it began stays registered until it ends.
// Without an X server nothing is ever registered. `settings` must outlive it.
class X11GlobalShortcuts final : public QObject, public GlobalShortcuts, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11GlobalShortcuts(QSettings &settings, QObject *parent = nullptr);
    ~X11GlobalShortcuts() override;

    bool registerShortcut(const ShortcutName &name) override;
    void unregisterShortcut(const ShortcutName &name) override;
    bool isRegistered(const ShortcutName &name) const override;
    [[nodiscard]] std::unique_ptr<Subscription> onKeyDown(const ShortcutName &name, std::function<void()> onPress) override;
    void press(const ShortcutName &name) override { pressed(name.name); }

    std::optional<Shortcut> shortcut(const ShortcutName &name) const override;
    void setShortcut(const ShortcutName &name, std::optional<Shortcut> shortcut) override;
    QString displayText(const Shortcut &shortcut) const override;
    void setPaused(bool paused) override;
    bool canStore(const Shortcut &shortcut) const override;

private:
    struct Registration {
        ShortcutName name;
        std::optional<Shortcut> shortcut; // what was grabbed
        std::optional<KeyGrab> grab;
        bool grabbedWhenPaused = false; // released only for the pause: still registered
        bool held = false;
        std::uint32_t lastReleaseTime = 0;
    };
    struct Listener {
        QString name;
        std::function<void()> onPress;
    };
    class Handle;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    bool handleKey(bool press, std::uint8_t keyCode, std::uint16_t state, std::uint32_t time);
    void pressed(const QString &name);
    void grab(Registration &registration);
    void ungrab(Registration &registration);
    void grabAllAgain();

    QSettings &settings_;
    QHash<QString, Registration> registrations_;
    std::vector<std::weak_ptr<Listener>> listeners_;
    bool paused_ = false;
    bool regrabQueued_ = false;
    std::uint8_t xkbFirstEvent_ = 0;
};

} // namespace ww
