#pragma once

#include "app/ports/PasteboardAccess.h"
#include "core/async/Cancellation.h"

#include <functional>
#include <map>
#include <memory>

namespace ww {

class ClipboardLoans;

// One road's borrowing of the user's clipboard: the snapshot that puts it back and the change count
// the clipboard was the user's at. Held until the road drops it; the program's end puts it back
// once more where it changed since, and settles it. Move only.
class ClipboardLoan {
public:
    ClipboardLoan() = default;
    ClipboardLoan(ClipboardLoan &&other) noexcept;
    ClipboardLoan &operator=(ClipboardLoan &&other) noexcept;
    ClipboardLoan(const ClipboardLoan &) = delete;
    ClipboardLoan &operator=(const ClipboardLoan &) = delete;
    ~ClipboardLoan();

    // Puts the snapshot back where the clipboard changed since the loan opened or was last put
    // back; nothing once the program's end settled it.
    void repay();
    // Settled without a restore: another application took the clipboard, and it is theirs now.
    void settle();
    // Whether the program is ending: the road's waits stop and it puts nothing more on the clipboard.
    bool programEnding() const;

private:
    friend class ClipboardLoans;
    ClipboardLoan(std::weak_ptr<ClipboardLoans> loans, int id) : loans_(std::move(loans)), id_(id) {}
    void release();

    std::weak_ptr<ClipboardLoans> loans_;
    int id_ = 0;
};

// Every loan of the user's clipboard open now, so that the program's end puts each one back before
// the process lets the clipboard go. Main thread.
class ClipboardLoans final : public std::enable_shared_from_this<ClipboardLoans> {
public:
    static std::shared_ptr<ClipboardLoans> make();

    ClipboardLoan open(std::shared_ptr<PasteboardAccess> pasteboard, std::shared_ptr<const PasteboardSnapshot> snapshot);
    // The loans the program's end would still put back, and the roads that still hold one.
    int openCount() const;
    int heldCount() const;

    // The program ends: every open loan is put back now, synchronously, and each road's wait is
    // told to stop; no road borrows the clipboard after.
    void endProgram();
    bool programEnding() const { return ending_.isCancelled(); }
    CancellationToken endToken() const { return ending_.token(); }
    // Runs `drained` once no road holds a loan any more (at once when none does).
    void whenDrained(std::function<void()> drained);

private:
    friend class ClipboardLoan;
    ClipboardLoans() = default;

    struct Entry {
        std::shared_ptr<PasteboardAccess> pasteboard;
        std::shared_ptr<const PasteboardSnapshot> snapshot;
        int startCount = 0;
        bool open = true;
    };
    void repay(int id);
    void settle(int id);
    void release(int id);
    static void putBack(Entry &entry);

    std::map<int, Entry> entries_;
    int nextId_ = 1;
    CancellationSource ending_;
    std::function<void()> drained_;
};

} // namespace ww
