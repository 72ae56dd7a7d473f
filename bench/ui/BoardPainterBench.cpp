// SPDX-License-Identifier: GPL-3.0-or-later
// ShowLadder against a plain copy of the same 137 x 390 pixels, with heap allocations counted per call.
#include "ui/BoardPainter.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {
std::atomic<long> allocations{0};
}

// Every allocation of this program passes here, so the counter sees whatever ShowLadder might allocate.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// As the repaint timer calls it: a band lit on most calls, the level changing now and then.
void BM_ShowLadder(benchmark::State& state) {
    const long atStart = allocations.load();
    ui::BoardPainter painter;
    // Shows the counter is live: building the painter does allocate.
    state.counters["allocs_constructing"] = double(allocations.load() - atStart);
    painter.ShowLadder(1); // the first call after the display exists
    unsigned level = 1;
    long calls = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(painter.ShowLadder(level));
        benchmark::ClobberMemory();
        level = level % 15 + 1;
        ++calls;
    }
    state.counters["allocs_per_call"] = double(allocations.load() - before) / double(calls ? calls : 1);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 137 * 390 * 4);
}
BENCHMARK(BM_ShowLadder);

// The floor: one memcpy of the whole ladder's pixels, same size and alignment as the display.
void BM_PlainCopyOfLadderPixels(benchmark::State& state) {
    const std::size_t bytes = std::size_t(137) * 390 * 4;
    std::vector<unsigned char> source(bytes, 7), target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
BENCHMARK(BM_PlainCopyOfLadderPixels);

} // namespace

BENCHMARK_MAIN();
