#pragma once

#include <QString>

namespace ww {

// Creates the folder and every missing parent, each for its owner only (0700): the history, the
// presets and the settings are private. A folder that already exists keeps its mode; a file in the
// way is left for the write that follows to fail on. Throws StorageError when a folder cannot be made.
void makePrivateFolders(const QString &folder);

} // namespace ww
