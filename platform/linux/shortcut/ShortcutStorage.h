#pragma once

#include "app/ports/GlobalShortcuts.h"

#include <QSettings>

namespace ww {

// A shortcut is stored under "globalShortcut.<name>" as the JSON text
// {"carbonKeyCode":…,"carbonModifiers":…} (the Carbon mask: Command 0x100, Shift 0x200, Option
// 0x800, Control 0x1000); a removed one as the Boolean false. Nothing stored yet
// means the name's default; something unreadable means no shortcut (the user records a new one).
QString shortcutSettingsKey(const QString &name);
QString encodeShortcut(const Shortcut &shortcut);
std::optional<Shortcut> decodeShortcut(const QString &text);

std::optional<Shortcut> readShortcut(const QSettings &settings, const ShortcutName &name);
void writeShortcut(QSettings &settings, const ShortcutName &name, std::optional<Shortcut> shortcut);

} // namespace ww
