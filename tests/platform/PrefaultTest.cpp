#include "Prefault.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

using namespace platform;

namespace {

// A reserved block is made resident at once, keeping what it holds; a small
// one is left to come page by page.
TEST(PrefaultTest, ALargeBlockBecomesResidentAndKeepsItsBytes)
{
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t size = std::size_t(1) << 20;
    void *map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    auto *bytes = static_cast<unsigned char *>(map);
    if (::madvise(bytes + size - page, page, MADV_POPULATE_WRITE) != 0) {
        ::munmap(map, size);
        GTEST_SKIP() << "this system cannot populate pages in advance";
    }
    const auto resident = [&] {
        std::vector<unsigned char> pages(size / page);
        EXPECT_EQ(::mincore(bytes, size, pages.data()), 0);
        return std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return (p & 1) != 0; });
    };
    bytes[0] = 7;
    ASSERT_EQ(resident(), 2);

    PrefaultForWriting(bytes + 1, 64 * 1024);
    EXPECT_EQ(resident(), 2);
    PrefaultForWriting(bytes + 1, size - 1);
    EXPECT_EQ(resident(), std::ptrdiff_t(size / page));
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[size / 2], 0);
    ::munmap(map, size);
}

} // namespace
