#include "Prefault.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

namespace {

constexpr std::size_t kLeast = 256 * 1024;

} // namespace

void PrefaultForWriting(void *start, std::size_t bytes, std::size_t most)
{
#ifdef MADV_POPULATE_WRITE
    if (!start || bytes < kLeast)
        return;
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (std::uintptr_t(start) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(start) + std::min(bytes, most)) & ~(page - 1);
    if (end <= first)
        return;
#ifdef MADV_HUGEPAGE
    // Only whole large pages: a hint outside the block would change how the
    // memory around it is kept.
    constexpr std::uintptr_t kLarge = 2 * 1024 * 1024;
    const std::uintptr_t largeFirst = (first + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t largeEnd = end & ~(kLarge - 1);
    if (largeEnd > largeFirst)
        ::madvise(reinterpret_cast<void *>(largeFirst), largeEnd - largeFirst, MADV_HUGEPAGE);
#endif
    // Only hints: where the system cannot, the pages come as they are touched.
    ::madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)bytes;
    (void)most;
#endif
}

#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)

namespace {

// glibc's own padding of the heap's free end (M_TOP_PAD unless set).
constexpr int kHeapPad = 128 * 1024;

// Blocks small enough to come from the heap itself, never from a mapping of
// their own.
constexpr std::size_t kHeapBlock = 64 * 1024;

} // namespace

HeapRoomAhead::HeapRoomAhead(std::size_t bytes)
{
    if (bytes < kLeast)
        return;
    bytes = std::min(bytes, kPrefaultMost);
    // From now on the heap grows by `bytes` more than it needs and keeps that
    // much free at its end when it gives memory back.
    if (::mallopt(M_TOP_PAD, int(bytes)) != 1)
        return;
    padded_ = true;
    // Blocks are taken until one makes the heap grow (by the padding), then
    // given back: the free end then holds the padding at least. Only the
    // main heap (below the program break) grows so; a block from elsewhere
    // (a thread's heap) ends the try.
    void *taken[kPrefaultMost / kHeapBlock + 2] = {};
    std::size_t n = 0;
    const void *const breakBefore = ::sbrk(0);
    bool grown = false;
    while (!grown && n < std::size(taken)) {
        void *block = std::malloc(kHeapBlock);
        if (!block || block >= ::sbrk(0)) {
            std::free(block);
            break;
        }
        taken[n++] = block;
        grown = ::sbrk(0) != breakBefore;
    }
    while (n > 0)
        std::free(taken[--n]);
    if (grown)
        PrefaultForWriting(static_cast<char *>(::sbrk(0)) - bytes, bytes);
}

HeapRoomAhead::~HeapRoomAhead()
{
    if (padded_)
        ::mallopt(M_TOP_PAD, kHeapPad);
}

#else

HeapRoomAhead::HeapRoomAhead(std::size_t) {}
HeapRoomAhead::~HeapRoomAhead() = default;

#endif

} // namespace platform
