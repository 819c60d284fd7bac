#pragma once
// Recycles small blocks by size, for memory that is made and let go of all through play: routine
// frames and states, objects' life tokens, the physics library's tree nodes. A block let go of is
// kept for the next one of its size, so once play has warmed up none of these reach the heap.
// Blocks are never handed back to the system; the pool holds what was in use at the busiest
// moment. Safe to use from any thread.
#include <cstddef>
#include <algorithm>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class BlockPool {
public:
    // At least `n` bytes, aligned to 16; sizes above kLargest come from the heap each time.
    static void* Allocate(std::size_t n);
    // Aligned to `alignment` (a power of two); above 16 it comes from the heap each time.
    static void* AllocateAligned(std::size_t n, std::size_t alignment);
    // A block from Allocate or AllocateAligned (nullptr does nothing).
    static void Free(void* p) noexcept;

    // Makes sure `count` blocks of `n` bytes wait in the pool, for memory whose use grows a little
    // at a time through play (a tree gaining a node now and then).
    static void Reserve(std::size_t n, int count);

    static constexpr std::size_t kLargest = 4096;
};

// A standard allocator drawing on the pool, for std::allocate_shared and containers.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { BlockPool::Free(p); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

// Containers whose memory comes from the pool: for what objects made during play own (a box's
// holes, a component's delayed calls, an animator's bindings).
template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;
using PoolString = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

// A vector kept in the pool equals an ordinary one holding the same items.
template <class T, class A, class B>
    requires(!std::is_same_v<A, B>)
bool operator==(const std::vector<T, A>& a, const std::vector<T, B>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace engine
