#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace ww {

// A global shortcut as it is stored: the physical key's macOS virtual key code and the Carbon
// modifier mask (Command 0x100, Shift 0x200, Option 0x800, Control 0x1000).
struct Shortcut {
    quint32 carbonKeyCode = 0;
    quint32 carbonModifiers = 0;
    friend bool operator==(const Shortcut &, const Shortcut &) = default;
};

namespace carbon {
inline constexpr quint32 command = 0x100;
inline constexpr quint32 shift = 0x200;
inline constexpr quint32 option = 0x800;
inline constexpr quint32 control = 0x1000;
} // namespace carbon

// A named shortcut with the key it has until the user records another or removes it.
struct ShortcutName {
    QString name;
    std::optional<Shortcut> defaultShortcut;
};

// The application's one shortcut: Command+Shift with the right-bracket key (Ctrl+Shift+] here).
const ShortcutName &correctSelection();

// The global-shortcut package: stores a shortcut per name, registers it with the desktop and
// reports each press. Main thread only.
class GlobalShortcuts : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The stored shortcut, the name's default when the user never chose one, nothing once removed
    // or when the stored value cannot be read.
    virtual std::optional<Shortcut> shortcut(const ShortcutName &name) const = 0;
    // Stores the user's choice (nothing removes it); an enabled name is registered again at once.
    virtual void setShortcut(const ShortcutName &name, std::optional<Shortcut> shortcut) = 0;
    // How the desktop writes the shortcut in menus, e.g. "Ctrl+Shift+]".
    virtual QString displayText(const Shortcut &shortcut) const = 0;

    // Whether the name's stored shortcut is held for this application right now.
    virtual bool isRegistered(const ShortcutName &name) const = 0;
    // Registers each name's stored shortcut unless it is registered already; from then on its presses
    // arrive as keyDown.
    virtual void enable(const QList<ShortcutName> &names) = 0;
    // While recording a new shortcut the registered ones let their keys through.
    virtual void setPaused(bool paused) = 0;

signals:
    // One per press of a registered shortcut; never for its release or while it is held.
    void keyDown(const QString &name);
};

} // namespace ww
