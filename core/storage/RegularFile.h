#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ww {

// The most bytes the program reads of a file of its own (settings, presets, usage history): far above
// any it writes (the usage history at its 1,000 entries stays under 2 MB), so a bigger one is damaged,
// and reading and decoding it would stall the program for minutes.
inline constexpr qint64 maxOwnFileBytes = 4 * 1024 * 1024;

// The whole file at `path`, read only when it is a regular file (or a link to one): a FIFO, a device
// or a socket in its place would block the open or the read, so anything else there is a read error,
// and so is a file longer than `maxBytes`, which is not read at all. Nothing when nothing is at the
// path. Throws StorageError for everything else that stops the read.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes = maxOwnFileBytes);

} // namespace ww
