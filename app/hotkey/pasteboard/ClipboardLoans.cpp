/*
 * Keeps a table of clipboard loans by id, while each road holds a handle with a weak pointer to
 * the table and its id. Calls on a handle are passed to the table and do nothing once the table is
 * gone. Dropping the handle erases the entry, and the last one erased runs the drained callback.
 */
#include "app/hotkey/pasteboard/ClipboardLoans.h"

#include <algorithm>
#include <utility>

namespace ww {

// Taking the id leaves the source with 0, which no entry has since ids start at 1, so its
// destructor releases nothing.
ClipboardLoan::ClipboardLoan(ClipboardLoan &&other) noexcept
    : loans_(std::move(other.loans_)), id_(std::exchange(other.id_, 0))
{
}

ClipboardLoan &ClipboardLoan::operator=(ClipboardLoan &&other) noexcept
{
    // Without this check, assigning a loan to itself would release it.
    if (this != &other) {
        release();
        loans_ = std::move(other.loans_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

ClipboardLoan::~ClipboardLoan()
{
    release();
}

void ClipboardLoan::repay()
{
    if (const std::shared_ptr<ClipboardLoans> loans = loans_.lock())
        loans->repay(id_);
}

void ClipboardLoan::settle()
{
    if (const std::shared_ptr<ClipboardLoans> loans = loans_.lock())
        loans->settle(id_);
}

bool ClipboardLoan::programEnding() const
{
    const std::shared_ptr<ClipboardLoans> loans = loans_.lock();
    return loans && loans->programEnding();
}

void ClipboardLoan::release()
{
    if (const std::shared_ptr<ClipboardLoans> loans = loans_.lock(); loans && id_ != 0)
        loans->release(id_);
    loans_.reset();
    id_ = 0;
}

std::shared_ptr<ClipboardLoans> ClipboardLoans::make()
{
    return std::shared_ptr<ClipboardLoans>(new ClipboardLoans());
}

ClipboardLoan ClipboardLoans::open(std::shared_ptr<PasteboardAccess> pasteboard,
                                   std::shared_ptr<const PasteboardSnapshot> snapshot)
{
    const int id = nextId_++;
    // Read before the pointer is moved into the entry below.
    const int startCount = pasteboard->changeCount();
    entries_.emplace(id, Entry{std::move(pasteboard), std::move(snapshot), startCount});
    return ClipboardLoan(weak_from_this(), id);
}

int ClipboardLoans::openCount() const
{
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto &entry) { return entry.second.open; }));
}

int ClipboardLoans::heldCount() const
{
    return static_cast<int>(entries_.size());
}

void ClipboardLoans::putBack(Entry &entry)
{
    if (!entry.open || entry.pasteboard->changeCount() == entry.startCount)
        return;
    entry.pasteboard->restore(*entry.snapshot);
    // Restoring may change the count itself, so the new value becomes the baseline. Opened at 5,
    // changed to 6 and restored to 7, the entry stores 7, and a second call does nothing until the
    // count moves again.
    entry.startCount = entry.pasteboard->changeCount();
}

void ClipboardLoans::endProgram()
{
    for (auto &[id, entry] : entries_) {
        // Must precede closing the entry, because a closed one is never restored. Entries stay in
        // the table until their roads drop them, so heldCount is unchanged.
        putBack(entry);
        entry.open = false;
    }
    ending_.cancel();
}

void ClipboardLoans::whenDrained(std::function<void()> drained)
{
    if (entries_.empty()) {
        if (drained)
            drained();
        return;
    }
    // Replaces a callback still waiting.
    drained_ = std::move(drained);
}

void ClipboardLoans::repay(int id)
{
    if (const auto found = entries_.find(id); found != entries_.end())
        putBack(found->second);
}

void ClipboardLoans::settle(int id)
{
    if (const auto found = entries_.find(id); found != entries_.end())
        found->second.open = false;
}

void ClipboardLoans::release(int id)
{
    // A loan dropped unpaid is the road's to have settled: nothing is restored behind its back.
    entries_.erase(id);
    // Emptied before the call, so the callback runs once and may itself register another.
    if (entries_.empty() && drained_)
        std::exchange(drained_, nullptr)();
}

} // namespace ww
