#pragma once
// Counts heap allocations, to prove that steady frames make none. A program that links
// allocation_counter.cpp has its global operator new and delete replaced by malloc-based ones that
// count calls while `gCounting` is on (AddressSanitizer still checks them, through malloc).
#include <atomic>
#include <cstddef>
#include <string>

#include "engine/core/headless_driver.hpp"

namespace test_support {

extern std::atomic<bool> gCounting;
extern std::atomic<long> gAllocations;
// The sizes of the first eight allocations counted, to tell where an allocation came from.
extern std::atomic<std::size_t> gSizes[8];

// Allocations made while `frames` frames run.
inline long CountAllocations(engine::HeadlessDriver& driver, int frames) {
    gAllocations = 0;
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
