#pragma once

#include <QString>

#include <optional>

namespace ww {

// A settings file that is there but holds no JSON object: cut short, not UTF-8, empty, binary, with a
// NUL byte, nested too deeply, larger than any settings file the program writes (maxOwnFileBytes),
// unreadable, or no regular file at all (a FIFO would block every read).
struct UnreadableSettingsFile {
    // Where the old file is now: beside its former place under a free "<name>.damaged" name, or its
    // own path when it could not be moved.
    QString keptAt;
    bool movedAside = false;
};

// Moves an unreadable settings file at `filePath` aside, so that the settings can start over without
// losing it: never deleted, never over an earlier damaged file. Nothing when the file is readable or
// missing (a first start).
std::optional<UnreadableSettingsFile> setAsideUnreadableSettings(const QString &filePath);

} // namespace ww
