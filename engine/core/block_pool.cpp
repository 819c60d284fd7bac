#include "engine/core/block_pool.hpp"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define GLASSPIN_POOL_ASAN 1
extern "C" {
void __asan_poison_memory_region(void const volatile* addr, std::size_t size);
void __asan_unpoison_memory_region(void const volatile* addr, std::size_t size);
}
#endif

namespace engine {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = BlockPool::kLargest / kGrain + 1;
// Marks a block that came straight from the heap.
constexpr std::uint32_t kLargeClass = 0xFFFFFFFFu;
// Marks a block aligned beyond 16 bytes; its header holds where the heap block starts.
constexpr std::uint32_t kAlignedClass = 0xFFFFFFFEu;

// Every block is preceded by this header (16 bytes, so the block stays aligned to 16).
struct alignas(16) Header {
    std::uint32_t sizeClass;
    Header* next;  // while the block waits in its free list
};
static_assert(sizeof(Header) == 16);

struct Pool {
    std::atomic_flag lock = ATOMIC_FLAG_INIT;
    Header* free[kClasses]{};
};

// Never destroyed: blocks may be let go of by static destructors after it would be.
Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

struct Guard {
    std::atomic_flag& flag;
    explicit Guard(std::atomic_flag& f) : flag(f) {
        while (flag.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Guard() { flag.clear(std::memory_order_release); }
};

}  // namespace

void* BlockPool::Allocate(std::size_t n) {
    if (n == 0) n = 1;
    if (n > kLargest) {
        auto* h = static_cast<Header*>(std::aligned_alloc(16, sizeof(Header) + (n + kGrain - 1) / kGrain * kGrain));
        if (!h) throw std::bad_alloc();
        h->sizeClass = kLargeClass;
        return h + 1;
    }
    const std::size_t c = (n + kGrain - 1) / kGrain;
    Pool& pool = ThePool();
    Header* h = nullptr;
    {
        Guard guard(pool.lock);
        h = pool.free[c];
        if (h) {
#if GLASSPIN_POOL_ASAN
            __asan_unpoison_memory_region(h + 1, c * kGrain);
#endif
            pool.free[c] = h->next;
        }
    }
    if (!h) {
        h = static_cast<Header*>(std::aligned_alloc(16, sizeof(Header) + c * kGrain));
        if (!h) throw std::bad_alloc();
    }
    h->sizeClass = static_cast<std::uint32_t>(c);
    h->next = nullptr;
    return h + 1;
}

void* BlockPool::AllocateAligned(std::size_t n, std::size_t alignment) {
    if (alignment <= 16) return Allocate(n);
    // The header sits just before the block, in the first `alignment` bytes.
    const std::size_t size = alignment + (n + alignment - 1) / alignment * alignment;
    auto* raw = static_cast<unsigned char*>(std::aligned_alloc(alignment, size));
    if (!raw) throw std::bad_alloc();
    unsigned char* block = raw + alignment;
    Header* h = reinterpret_cast<Header*>(block) - 1;
    h->sizeClass = kAlignedClass;
    h->next = reinterpret_cast<Header*>(raw);
    return block;
}

void BlockPool::Reserve(std::size_t n, int count) {
    if (n == 0 || n > kLargest || count <= 0) return;
    const std::size_t c = (n + kGrain - 1) / kGrain;
    Pool& pool = ThePool();
    int have = 0;
    {
        Guard guard(pool.lock);
        for (Header* h = pool.free[c]; h && have < count; h = h->next) ++have;
    }
    for (; have < count; ++have) {
        auto* h = static_cast<Header*>(std::aligned_alloc(16, sizeof(Header) + c * kGrain));
        if (!h) throw std::bad_alloc();
        h->sizeClass = static_cast<std::uint32_t>(c);
        Free(h + 1);
    }
}

void BlockPool::Free(void* p) noexcept {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->sizeClass == kLargeClass) {
        std::free(h);
        return;
    }
    if (h->sizeClass == kAlignedClass) {
        std::free(h->next);
        return;
    }
    const std::size_t c = h->sizeClass;
    Pool& pool = ThePool();
    Guard guard(pool.lock);
    h->next = pool.free[c];
    pool.free[c] = h;
#if GLASSPIN_POOL_ASAN
    // A block used after it was let go of is reported as such. The header stays readable: the
    // leak checker follows the free list through it.
    __asan_poison_memory_region(h + 1, c * kGrain);
#endif
}

}  // namespace engine
