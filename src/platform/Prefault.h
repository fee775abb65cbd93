#pragma once
// Memory that a reader is about to fill, made resident in one step.

#include <cstddef>

namespace platform {

// Makes the whole pages of [start, start + bytes) resident and writable at
// once. Filled page by page, every first touch of a page is a trap of its
// own, which on a virtual machine costs more than the rows written into it;
// for a list reserved for many thousand rows one call is far cheaper. Where
// the system gives large pages on request (2 MB), the block's whole large
// pages are asked for as such: a few traps instead of hundreds, and fewer
// address lookups as the rows are written. Blocks under 256 KB are left as
// they are, and at most the first `most` bytes are made resident (64 MB
// unless the caller knows the block to be filled whole: a damaged file may
// claim far more rows than it holds). The block's contents do not change; a
// system without the calls changes nothing.
inline constexpr std::size_t kPrefaultMost = std::size_t(64) << 20;
void PrefaultForWriting(void *start, std::size_t bytes, std::size_t most = kPrefaultMost);

// Room on the heap for about `bytes` of small blocks a reader is about to
// allocate one by one (the texts of many thousand rows): while the object
// lives, the heap's free end holds at least that much, made resident in one
// step as PrefaultForWriting does, so that the blocks do not find fresh
// memory page by page. Below 256 KB, on a system or heap without the means,
// it does nothing; at most 64 MB. When it ends, the heap grows and gives
// memory back as before; what is left of the room stays free for later
// blocks until the heap gives memory back.
class HeapRoomAhead
{
public:
    explicit HeapRoomAhead(std::size_t bytes);
    ~HeapRoomAhead();
    HeapRoomAhead(const HeapRoomAhead &) = delete;
    HeapRoomAhead &operator=(const HeapRoomAhead &) = delete;

private:
    bool padded_ = false;
};

} // namespace platform
