/*
 * Hands out one mutex per location from a process-wide table of weak pointers, which has its own
 * mutex.
 */
#include "core/storage/BlobLock.h"

#include <map>

namespace ww {

std::shared_ptr<std::mutex> blobLock(const QString &location)
{
    static std::mutex tableMutex;
    static std::map<QString, std::weak_ptr<std::mutex>> table;

    const std::scoped_lock lock(tableMutex);
    // Dropping dead entries on each call keeps the table from growing with every location ever
    // used.
    std::erase_if(table, [](const auto &entry) { return entry.second.expired(); });
    std::weak_ptr<std::mutex> &entry = table[location];
    std::shared_ptr<std::mutex> mutex = entry.lock();
    if (!mutex) {
        mutex = std::make_shared<std::mutex>();
        entry = mutex;
    }
    return mutex;
}

} // namespace ww
