/*
 * Defining malloc and its relatives here makes the whole program allocate through these wrappers,
 * which pass each call on to glibc and, while counting is on, record the block's usable size in a
 * few atomics. start() clears the totals and switches counting on; stop() switches it off and
 * returns them. The totals are process-wide, so allocations of other threads in that window are
 * included.
 */
#include "bench/HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

// glibc's allocator under its internal names, so the wrappers below can stand in for the public ones.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *pointer);
}

namespace ww::bench {

namespace {

std::atomic<bool> counting{false};
std::atomic<std::int64_t> live{0};
std::atomic<std::int64_t> peak{0};
std::atomic<std::int64_t> allocated{0};
std::atomic<std::int64_t> allocations{0};

std::int64_t usableSize(void *pointer) { return static_cast<std::int64_t>(malloc_usable_size(pointer)); }

void noteAllocation(void *pointer)
{
    if (!pointer || !counting.load(std::memory_order_relaxed))
        return;
    const std::int64_t size = usableSize(pointer);
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocated.fetch_add(size, std::memory_order_relaxed);
    // fetch_add returns the total before the addition, so the size is added again to get the level
    // this block brought about.
    const std::int64_t now = live.fetch_add(size, std::memory_order_relaxed) + size;
    std::int64_t highest = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads `highest`, so the loop ends once this thread has stored its level
    // or another has stored one at least as high.
    while (now > highest && !peak.compare_exchange_weak(highest, now, std::memory_order_relaxed)) {
    }
}

// Must run before the block is freed, because its size is read from the block itself. Freeing a
// block from before start() takes `live` below zero: release 64 bytes, then allocate 100, and the
// level is 36.
void noteRelease(void *pointer)
{
    if (pointer && counting.load(std::memory_order_relaxed))
        live.fetch_sub(usableSize(pointer), std::memory_order_relaxed);
}

bool isValidAlignment(std::size_t alignment)
{
    // A power of two shares no bit with the number below it: 16 & 15 is 0, while 24 & 23 is 16 and
    // is refused.
    return alignment >= sizeof(void *) && (alignment & (alignment - 1)) == 0;
}

} // namespace

void HeapCounter::start()
{
    live = 0;
    peak = 0;
    allocated = 0;
    allocations = 0;
    counting = true;
}

HeapUse HeapCounter::stop()
{
    counting = false;
    return HeapUse{peak.load(), allocated.load(), allocations.load()};
}

} // namespace ww::bench

using ww::bench::noteAllocation;
using ww::bench::noteRelease;

extern "C" {

void *malloc(std::size_t size) noexcept
{
    void *pointer = __libc_malloc(size);
    noteAllocation(pointer);
    return pointer;
}

void *calloc(std::size_t count, std::size_t size) noexcept
{
    void *pointer = __libc_calloc(count, size);
    noteAllocation(pointer);
    return pointer;
}

void *realloc(void *pointer, std::size_t size) noexcept
{
    // The old block is only gone when the call succeeds (or frees it for size 0).
    const bool counted = ww::bench::counting.load(std::memory_order_relaxed);
    // Read before the call, since afterwards the old block may no longer exist.
    const std::int64_t oldSize = counted && pointer ? ww::bench::usableSize(pointer) : 0;
    void *moved = __libc_realloc(pointer, size);
    if (counted && (moved || size == 0)) {
        // The old size goes first, so a grown block does not put both its old and new size into
        // the peak.
        ww::bench::live.fetch_sub(oldSize, std::memory_order_relaxed);
        noteAllocation(moved);
    }
    return moved;
}

void free(void *pointer) noexcept
{
    noteRelease(pointer);
    __libc_free(pointer);
}

void *memalign(std::size_t alignment, std::size_t size) noexcept
{
    void *pointer = __libc_memalign(alignment, size);
    noteAllocation(pointer);
    return pointer;
}

void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    // Counted once, inside memalign.
    return memalign(alignment, size);
}

int posix_memalign(void **result, std::size_t alignment, std::size_t size) noexcept
{
    if (!ww::bench::isValidAlignment(alignment))
        return EINVAL;
    // The alignment check comes first because this function reports errors by return value;
    // `*result` is written only on success.
    void *pointer = memalign(alignment, size);
    if (!pointer && size != 0)
        return ENOMEM;
    *result = pointer;
    return 0;
}

} // extern "C"
