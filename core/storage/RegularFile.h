#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ww {

// The whole file at `path`, read only when it is a regular file (or a link to one): a FIFO, a device
// or a socket in its place would block the open or the read, so anything else there is a read error.
// Nothing when nothing is at the path. Throws StorageError for everything else that stops the read.
std::optional<QByteArray> readRegularFile(const QString &path);

} // namespace ww
