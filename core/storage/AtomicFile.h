#pragma once

#include <QByteArray>
#include <QString>

namespace ww {

// Replaces the file at `path` with `data` as one step: the bytes go to a new file beside it (the
// owner's alone, 0600, named `path` + ".wordwarden-new-" and six random letters or digits), are flushed to the disk and then renamed over the old one, so a reader sees
// the old file or the new one, never part of one. Any failure on the way (a full disk, a short write,
// a failed flush) removes the new file, leaves the old one as it was and throws StorageError with the
// file system's description. QSaveFile is no help here: it reports success for a write whose buffer
// could not be flushed to a full disk, and renames an empty file over the old one.
void writeFileAtomically(const QString &path, const QByteArray &data);

// Removes the new files that writes of `path` left beside it when they were cut short before the
// rename (a crash, a kill): the user's regular files named as writeFileAtomically names its new
// files, and not written to in the last minutes (another running copy may be about to rename its
// own). A name such as "presets.json.old123", which a person may give a copy and QSaveFile may give
// its new file alike, is never touched; nor is a file that cannot be removed.
void removeInterruptedWrites(const QString &path);

} // namespace ww
