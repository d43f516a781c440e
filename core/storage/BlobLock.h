#pragma once

#include <QString>

#include <memory>
#include <mutex>

namespace ww {

// The one lock of a stored blob in this process, named by Storage::blobLocation: every store over
// the same file gets the same mutex, however many Storage objects lead to it. It lives as long as a
// store holds it.
std::shared_ptr<std::mutex> blobLock(const QString &location);

} // namespace ww
