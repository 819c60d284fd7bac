#include "tests/support/allocation_counter.hpp"

#include <cerrno>
#include <cstdlib>

#if !defined(__SANITIZE_ADDRESS__)
#include <execinfo.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define GLASSPIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLASSPIN_ASAN 1
#endif
#endif

#if GLASSPIN_ASAN
// The sanitizer runtime's interface (declared here: GCC installs no header for it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, std::size_t),
                                               void (*onFree)(const volatile void*));
void __sanitizer_print_stack_trace();
}
#endif

namespace {
// How many counted allocations still print their stack (GLASSPIN_ALLOC_STACKS, PrintNextStacks);
// only sanitizer builds print them.
std::atomic<long> gStacksLeft{0};
}  // namespace

namespace test_support {

CountingSwitch gCounting;
std::atomic<long> gAllocations{0};
std::atomic<long> gOtherThreadAllocations{0};
std::atomic<long> gSdlAllocations{0};
std::atomic<std::size_t> gSizes[8];

void PrintNextStacks(long n) { gStacksLeft = n; }

}  // namespace test_support

// SDL's allocator hook, when the program links SDL.
extern "C" int SDL_SetMemoryFunctions(void* (*mallocFn)(std::size_t), void* (*callocFn)(std::size_t, std::size_t),
                                      void* (*reallocFn)(void*, std::size_t), void (*freeFn)(void*))
    __attribute__((weak));

namespace {

// Set while SDL allocates, on the thread that does.
thread_local bool tInSdl = false;

std::atomic<bool> gPrinting{false};

#if !GLASSPIN_ASAN
// glibc's unwinder; the names come from `addr2line -f -C -e PROGRAM +OFFSET` (the program's own
// functions are not in its dynamic symbol table).
void PrintStack() {
    void* frames[48];
    const int n = backtrace(frames, 48);
    static const char kLine[] = "---- counted allocation\n";
    (void)!write(2, kLine, sizeof kLine - 1);
    backtrace_symbols_fd(frames, n, 2);
}
// backtrace() loads the unwinder on its first call, which allocates: done once before counting.
__attribute__((constructor)) void LoadUnwinder() {
    void* frame[1];
    backtrace(frame, 1);
    if (const char* stacks = std::getenv("GLASSPIN_ALLOC_STACKS")) gStacksLeft = std::atol(stacks);
}
#endif

void Count(std::size_t n) noexcept {
    using namespace test_support;
    if (!gCounting.load()) return;
    if (!gCounting.CountsHere()) {
        gOtherThreadAllocations.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // The stack printer may allocate itself; those are not the frame's.
    if (gPrinting.load(std::memory_order_relaxed)) return;
    if (tInSdl) gSdlAllocations.fetch_add(1, std::memory_order_relaxed);
    const long i = gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (i < 8) gSizes[i].store(n, std::memory_order_relaxed);
    if (gStacksLeft.load(std::memory_order_relaxed) > 0) {
        gStacksLeft.fetch_sub(1, std::memory_order_relaxed);
        gPrinting = true;
#if GLASSPIN_ASAN
        __sanitizer_print_stack_trace();
#else
        PrintStack();
#endif
        gPrinting = false;
    }
}

// SDL's allocations, marked as SDL's on their way to the C heap.
struct InSdl {
    InSdl() { tInSdl = true; }
    ~InSdl() { tInSdl = false; }
};
void* SdlMalloc(std::size_t n) {
    InSdl mark;
    return std::malloc(n);
}
void* SdlCalloc(std::size_t count, std::size_t n) {
    InSdl mark;
    return std::calloc(count, n);
}
void* SdlRealloc(void* p, std::size_t n) {
    InSdl mark;
    return std::realloc(p, n);
}
void SdlFree(void* p) { std::free(p); }

// The same C heap as before, so blocks SDL allocated earlier are freed alike.
__attribute__((constructor)) void MarkSdlAllocations() {
    if (SDL_SetMemoryFunctions) SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree);
}

}  // namespace

#if GLASSPIN_ASAN

// AddressSanitizer owns malloc and operator new; its hook sees every allocation it makes.
namespace {

void OnAllocate(const volatile void*, std::size_t n) { Count(n); }
void OnFree(const volatile void*) {}

__attribute__((constructor)) void InstallHooks() {
    __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);
    if (const char* stacks = std::getenv("GLASSPIN_ALLOC_STACKS")) gStacksLeft = std::atol(stacks);
}

}  // namespace

#else

// The C library's own allocator, under the names glibc exports for programs that wrap malloc.
// operator new in libstdc++ calls malloc, so it lands here as well.
extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t count, std::size_t n);
void* __libc_realloc(void* p, std::size_t n);
void* __libc_memalign(std::size_t alignment, std::size_t n);
void* __libc_valloc(std::size_t n);
void* __libc_pvalloc(std::size_t n);
void __libc_free(void* p);

void* malloc(std::size_t n) noexcept {
    Count(n);
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) noexcept {
    Count(count * n);
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) noexcept {
    if (n != 0) Count(n);  // a realloc to 0 frees
    return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t n) noexcept {
    Count(n);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
    Count(n);
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count(n);
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t n) noexcept {
    Count(n);
    return __libc_valloc(n);
}
void* pvalloc(std::size_t n) noexcept {
    Count(n);
    return __libc_pvalloc(n);
}
}

#endif
