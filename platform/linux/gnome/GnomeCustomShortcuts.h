#pragma once

#include <QString>

#include <optional>

namespace ww {

// What adding the program's custom shortcut came to.
struct CustomShortcutOutcome {
    enum class Kind {
        added,        // now bound to the key
        alreadyAdded, // a custom shortcut runs the command already; `binding` is its key
        keyTaken,     // another custom shortcut, `takenBy`, has the key: nothing was changed
        unavailable,  // GNOME's keyboard settings are not installed
        refused,      // the settings refused a write (keys locked down, no settings service): nothing was added
    };
    Kind kind;
    QString binding;
    QString takenBy;
};

// The custom shortcuts of GNOME's keyboard settings (org.gnome.settings-daemon.plugins.media-keys
// custom-keybindings, each a path of the relocatable ...custom-keybinding schema with name, command
// and binding), through GSettings. Bindings are GTK accelerators, e.g. "<Control><Shift>bracketright".
namespace GnomeCustomShortcuts {

// Whether the schemas are installed, so a custom shortcut can be added.
bool available();
// `argument` as one word of a command GNOME runs: it splits commands by the shell's rules (GLib's),
// so every argument is single-quoted, whatever quotes, backslashes or spaces it holds.
QString quotedArgument(const QString &argument);
// The binding of the custom shortcut that runs `command` (the same words, however quoted), if there is one.
std::optional<QString> bindingOf(const QString &command);
// Adds a custom shortcut named `name` that runs `command` on `binding`, unless one runs the command
// already or another has the key: an existing binding is never replaced. Every write is checked and
// read back; when one is refused, what was written is taken back and the outcome is `refused`.
CustomShortcutOutcome add(const QString &name, const QString &command, const QString &binding);

} // namespace GnomeCustomShortcuts

} // namespace ww
