#include "Prefault.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

void PrefaultForWriting(void *start, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    constexpr std::size_t kLeast = 256 * 1024;
    constexpr std::size_t kMost = 64 * 1024 * 1024;
    if (!start || bytes < kLeast)
        return;
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (std::uintptr_t(start) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(start) + std::min(bytes, kMost)) & ~(page - 1);
    // Only a hint: where the system cannot, the pages come as they are touched.
    if (end > first)
        ::madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)bytes;
#endif
}

} // namespace platform
