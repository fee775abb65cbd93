#include "Prefault.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace platform;

namespace {

bool CanPopulate()
{
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    void *map = ::mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool can = map != MAP_FAILED && ::madvise(map, page, MADV_POPULATE_WRITE) == 0;
    if (map != MAP_FAILED)
        ::munmap(map, page);
    return can;
}

// How many whole pages of [start, start + bytes) are resident.
std::ptrdiff_t ResidentPages(const void *start, std::size_t bytes)
{
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (std::uintptr_t(start) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(start) + bytes) & ~(page - 1);
    std::vector<unsigned char> pages((end - first) / page);
    EXPECT_EQ(::mincore(reinterpret_cast<void *>(first), end - first, pages.data()), 0);
    return std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return (p & 1) != 0; });
}

// The flags the system keeps for the mapping that holds `at` ("hg": large
// pages asked for), empty when there is no such mapping.
std::string MappingFlags(const void *at)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(' ') > line.find('-')) {
            inside = std::uintptr_t(at) >= from && std::uintptr_t(at) < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return {};
}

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

// Of a block larger than 64 MB only the first 64 MB are made resident (a
// damaged file may claim more rows than it holds), unless the caller knows
// the block is filled whole (a file read whole, of the size it has).
TEST(PrefaultTest, ABlockFilledWholeBecomesResidentBeyondTheUsualBound)
{
    if (!CanPopulate())
        GTEST_SKIP() << "this system cannot populate pages in advance";
    const std::size_t size = kPrefaultMost + (std::size_t(16) << 20);
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const auto map = [&] {
        void *block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(block, MAP_FAILED);
        return static_cast<unsigned char *>(block);
    };

    unsigned char *claimed = map();
    PrefaultForWriting(claimed, size);
    EXPECT_LE(ResidentPages(claimed, size), std::ptrdiff_t(kPrefaultMost / page));
    EXPECT_EQ(ResidentPages(claimed + kPrefaultMost, size - kPrefaultMost), 0);
    ::munmap(claimed, size);

    unsigned char *whole = map();
    PrefaultForWriting(whole, size, size);
    EXPECT_EQ(ResidentPages(whole, size), std::ptrdiff_t(size / page));
    ::munmap(whole, size);
}

// A block holding whole large pages asks for them as such; the page below
// and above it keep their own kind.
TEST(PrefaultTest, TheWholeLargePagesOfABlockAreAskedForAsSuch)
{
    if (!CanPopulate())
        GTEST_SKIP() << "this system cannot populate pages in advance";
    const std::size_t large = std::size_t(2) << 20;
    const std::size_t size = 4 * large;
    void *map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    auto *bytes = static_cast<unsigned char *>(map);
    auto *const firstLarge =
        reinterpret_cast<unsigned char *>((std::uintptr_t(bytes) + large) & ~std::uintptr_t(large - 1));
    ASSERT_EQ(MappingFlags(firstLarge).find(" hg"), std::string::npos);

    PrefaultForWriting(firstLarge - 4096, 2 * large + 8192);
    EXPECT_NE(MappingFlags(firstLarge).find(" hg"), std::string::npos);
    EXPECT_NE(MappingFlags(firstLarge + 2 * large - 1).find(" hg"), std::string::npos);
    EXPECT_EQ(MappingFlags(firstLarge - 1).find(" hg"), std::string::npos);
    EXPECT_EQ(MappingFlags(firstLarge + 2 * large).find(" hg"), std::string::npos);
    EXPECT_EQ(ResidentPages(firstLarge - 4096, 2 * large + 8192), std::ptrdiff_t((2 * large + 8192) / 4096));
    ::munmap(map, size);
}

// While the room lives, small blocks of that much in all come from resident
// memory at the heap's end without the heap growing.
TEST(PrefaultTest, HeapRoomHoldsTheSmallBlocksAheadResident)
{
    if (!CanPopulate())
        GTEST_SKIP() << "this system cannot populate pages in advance";
    constexpr std::size_t kRoom = 6 << 20, kBlock = 80;
    void *probe = std::malloc(kBlock);
    const bool mainHeap = probe < ::sbrk(0);
    std::free(probe);
    if (!mainHeap)
        GTEST_SKIP() << "the heap here does not grow at the program break";
    std::vector<void *> blocks;
    blocks.reserve(kRoom / kBlock);
    {
        const HeapRoomAhead room(kRoom);
        const auto heapEnd = static_cast<const char *>(::sbrk(0));
        EXPECT_EQ(ResidentPages(heapEnd - kRoom, kRoom), std::ptrdiff_t(kRoom / 4096));
        for (std::size_t i = 0; i < kRoom / kBlock; ++i)
            blocks.push_back(std::malloc(kBlock - 16));
        EXPECT_EQ(::sbrk(0), heapEnd);
    }
    for (void *block : blocks)
        std::free(block);
}

} // namespace
