/*
 * Replaces the program's global operator new and delete in their plain, array, nothrow and aligned
 * forms, so that each request made through them passes Count. The memory comes from malloc or
 * aligned_alloc, and free releases both, which is why the delete forms can ignore size and
 * alignment. While gCounting is on, a request raises gAllocations by one and the first eight sizes
 * go to gSizes. Direct calls to malloc are not counted.
 */
#include "tests/support/allocation_counter.hpp"

#include <cstdlib>
#include <new>

namespace test_support {

// Set from constants at compile time, so they are ready for allocations made by static
// initialisers before main.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
std::atomic<std::size_t> gSizes[8];

}  // namespace test_support

namespace {

// Must not allocate, or it would call itself through operator new. Atomics keep the count exact
// when several threads allocate at once; relaxed order is enough because no other data depends on
// it.
void Count(std::size_t n) {
    using namespace test_support;
    if (!gCounting.load(std::memory_order_relaxed)) return;
    // fetch_add returns the value before the increment, so each request gets its own slot: the
    // first writes gSizes[0], and the ninth has i = 8 and is only counted. Setting gAllocations
    // back to zero leaves old sizes in the slots not yet reused.
    const long i = gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (i < 8) gSizes[i].store(n, std::memory_order_relaxed);
}

void* Allocate(std::size_t n) {
    Count(n);
    // malloc(0) may return null, which operator new would take for lack of memory, so one byte is
    // asked for instead. The size counted is still 0.
    return std::malloc(n ? n : 1);
}

void* AllocateAligned(std::size_t n, std::align_val_t align) {
    Count(n);
    const std::size_t a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: n = 20 with a =
    // 16 gives 35 / 16 * 16 = 32. Count has already recorded the 20 that was asked for.
    return std::aligned_alloc(a, (n + a - 1) / a * a);
}

}  // namespace

// These pair malloc with free on purpose; GCC cannot see that through inlined new/delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
// The nothrow forms hand a null back to the caller, where the forms above turn it into bad_alloc.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = AllocateAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    if (void* p = AllocateAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
