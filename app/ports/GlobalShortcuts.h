#pragma once

#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ww {

// A key with modifiers: the X key code of the physical key (its evdev code plus 8) and Qt's
// modifiers (Control, Shift, Alt, and Meta for the Super key). A key code rather than a symbol: the
// grab takes one, the key stays put when the user switches layouts, and with Shift held "]" reads "}".
struct Shortcut {
    std::uint32_t keyCode = 0;
    Qt::KeyboardModifiers modifiers;

    friend bool operator==(const Shortcut &, const Shortcut &) = default;
};

// How the desktop's GlobalShortcuts portal keeps a name's shortcut.
enum class PortalBinding {
    none,        // the portal was not asked (no Wayland session, or not registered yet)
    unavailable, // no portal offers global shortcuts here
    asking,      // the portal is binding it; the user may be choosing
    bound,       // the portal delivers its activations
    declined,    // the user declined it, or the portal failed or closed the session
};

// A named shortcut of the program with the shortcut it has until the user picks another.
struct ShortcutName {
    QString name;
    std::optional<Shortcut> defaultShortcut;
    // A Wayland session's portal asks the user to confirm each shortcut it binds: one that is held
    // only for moments is grabbed for XWayland windows alone.
    bool throughPortal = true;

    friend bool operator==(const ShortcutName &, const ShortcutName &) = default;
};

// The program's shortcut: Ctrl+Shift+].
const ShortcutName &correctSelectionShortcut();
// Undoes the last correction while the card offers its Undo, and only then: Ctrl+Shift+Z.
const ShortcutName &undoCorrectionShortcut();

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
    // Whether the shortcut's key has a stored form (every key of a standard keyboard has); the
    // recorder records no other.
    virtual bool canStore(const Shortcut &shortcut) const = 0;

    // The portal's part, in a Wayland session: how it keeps the name's shortcut, how it says the
    // shortcut is triggered (empty unless bound), its dialog for choosing another, and a call on every
    // change of these. Where no portal is asked the binding is none and nothing changes.
    virtual PortalBinding portalBinding(const ShortcutName &) const { return PortalBinding::none; }
    virtual QString portalTriggerDescription(const ShortcutName &) const { return {}; }
    virtual void changeThroughPortal(const ShortcutName &) {}
    [[nodiscard]] virtual std::unique_ptr<Subscription> onPortalChange(std::function<void()>) { return std::make_unique<Subscription>(); }
};

// The keys of undoCorrectionShortcut() unless none are stored or the user gave the program's own
// shortcut the same keys: the correction's shortcut keeps its meaning.
std::optional<Shortcut> undoKeys(const GlobalShortcuts &shortcuts);

} // namespace ww
