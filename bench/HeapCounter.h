#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

namespace ww::bench {

// What the heap did while one call ran: bytes as the allocator reserves them (usable size).
struct HeapUse {
    std::int64_t peakBytes = 0;      // highest live total above the level at the start
    std::int64_t allocatedBytes = 0; // every allocation added up
    std::int64_t allocations = 0;    // malloc, calloc, realloc and aligned calls
};

// The program replaces malloc and its relatives with counting wrappers around glibc's own
// allocator; they count only between start() and stop(), so timed loops pay one relaxed load.
namespace HeapCounter {
void start();
HeapUse stop();
} // namespace HeapCounter

// Runs `call` once outside the timed loop and reports its heap use as the benchmark's counters.
template <typename Call>
void reportHeap(benchmark::State &state, Call &&call)
{
    HeapCounter::start();
    std::forward<Call>(call)();
    const HeapUse use = HeapCounter::stop();
    state.counters["peak_heap"] = static_cast<double>(use.peakBytes);
    state.counters["allocated"] = static_cast<double>(use.allocatedBytes);
    state.counters["allocs"] = static_cast<double>(use.allocations);
}

// Reports the heap use of one call, then times the call in the benchmark's loop.
template <typename Call>
void measure(benchmark::State &state, Call call)
{
    reportHeap(state, call);
    for (auto _ : state)
        call();
}

} // namespace ww::bench
