#pragma once
// Counts heap allocations, to prove that steady frames make none. A program that links
// allocation_counter.cpp has its global operator new and delete replaced by malloc-based ones that
// count calls while `gCounting` is on (AddressSanitizer still checks them, through malloc).
#include <atomic>
#include <cstddef>

namespace test_support {

extern std::atomic<bool> gCounting;
extern std::atomic<long> gAllocations;
// The sizes of the first eight allocations counted, to tell where an allocation came from.
extern std::atomic<std::size_t> gSizes[8];

}  // namespace test_support
