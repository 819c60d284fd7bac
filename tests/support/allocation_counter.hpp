#pragma once
// Counts heap allocations, to prove that steady frames make none. A program that links
// allocation_counter.cpp counts every call into the C heap (malloc, calloc, realloc and the aligned
// forms), so operator new and the libraries' own allocations (Bullet, SDL, spdlog, libstdc++) are
// counted too:
// - under AddressSanitizer, through the sanitizer's allocation hook (it owns malloc there);
// - otherwise, by malloc and friends defined in the program, which forward to the C library's
//   allocator (glibc looks them up in the program first, shared libraries included).
// Only the thread that switches counting on is counted (the frame's thread); other threads' calls
// go to `gOtherThreadAllocations`. SDL's own calls (through SDL_malloc) are also counted apart in
// `gSdlAllocations`: SDL's software rasteriser allocates inside every draw call, so tests that draw
// through it hold the rest of the program to zero.
// With GLASSPIN_ALLOC_STACKS=N in the environment, the call stack of the first N allocations
// counted is printed, to find where they come from: by the sanitizer in a test build, by glibc's
// backtrace in a release build (the benches; names with `addr2line -f -C -e PROGRAM +OFFSET`).
#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "engine/core/headless_driver.hpp"

namespace test_support {

// `gCounting = true` starts counting on the calling thread; `gCounting = false` stops.
class CountingSwitch {
public:
    CountingSwitch& operator=(bool on) noexcept {
        if (on) thread_.store(pthread_self(), std::memory_order_relaxed);
        on_.store(on, std::memory_order_release);
        return *this;
    }
    bool load(std::memory_order order = std::memory_order_relaxed) const noexcept { return on_.load(order); }
    operator bool() const noexcept { return load(); }
    // Whether an allocation on the calling thread is counted now.
    bool CountsHere() const noexcept {
        return on_.load(std::memory_order_relaxed) && pthread_equal(thread_.load(std::memory_order_relaxed), pthread_self());
    }

private:
    std::atomic<bool> on_{false};
    std::atomic<pthread_t> thread_{};
};

extern CountingSwitch gCounting;
extern std::atomic<long> gAllocations;
// Allocations of other threads while counting was on.
extern std::atomic<long> gOtherThreadAllocations;
// Those of gAllocations that SDL made itself.
extern std::atomic<long> gSdlAllocations;

// The allocations counted that SDL did not make itself.
inline long AllocationsOutsideSdl() { return gAllocations.load() - gSdlAllocations.load(); }
// The sizes of the first eight allocations counted, to tell where an allocation came from.
extern std::atomic<std::size_t> gSizes[8];

// From now on, prints the stacks of the next `n` allocations counted (sanitizer builds; a test can
// call it once its warm-up is over).
void PrintNextStacks(long n);

// Allocations made while `frames` frames run.
inline long CountAllocations(engine::HeadlessDriver& driver, int frames) {
    gAllocations = 0;
    gOtherThreadAllocations = 0;
    gSdlAllocations = 0;
    gCounting = true;
    driver.RunFrames(frames);
    gCounting = false;
    return gAllocations.load();
}

// The sizes of the first allocations counted, for a failure message.
inline std::string FirstSizes(long n) {
    std::string s;
    for (long i = 0; i < n && i < 8; ++i) s += std::to_string(gSizes[i].load()) + " ";
    return s;
}

}  // namespace test_support
