#pragma once

#include "app/ports/GlobalShortcuts.h"

#include <QSettings>

namespace ww {

// A shortcut is stored under "globalShortcut.<name>" as the JSON text
// {"carbonKeyCode":…,"carbonModifiers":…} (the Carbon mask: Command 0x100, Shift 0x200, Option
// 0x800, Control 0x1000, for Ctrl, Shift, Alt and Super here) with the key's macOS virtual key code
// (the ANSI key at the same place); a removed one as the Boolean false. Nothing stored yet means the
// name's default; something unreadable means no shortcut (the user records a new one).
QString shortcutSettingsKey(const QString &name);
// Whether the key has a stored code: every key of a standard keyboard has, not every key there is.
bool hasStoredForm(const Shortcut &shortcut);
// Nothing for a key without a stored form.
std::optional<QString> encodeShortcut(const Shortcut &shortcut);
std::optional<Shortcut> decodeShortcut(const QString &text);

std::optional<Shortcut> readShortcut(const QSettings &settings, const ShortcutName &name);
void writeShortcut(QSettings &settings, const ShortcutName &name, std::optional<Shortcut> shortcut);

} // namespace ww
