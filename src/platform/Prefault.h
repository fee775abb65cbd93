#pragma once
// Memory that a reader is about to fill, made resident in one step.

#include <cstddef>

namespace platform {

// Makes the whole pages of [start, start + bytes) resident and writable at
// once. Filled page by page, every first touch of a page is a trap of its
// own, which on a virtual machine costs more than the rows written into it;
// for a list reserved for many thousand rows one call is far cheaper. Blocks
// under 256 KB are left as they are, and at most the first 64 MB is made
// resident (a damaged file may claim far more rows than it holds). The
// block's contents do not change; a system without the call changes nothing.
void PrefaultForWriting(void *start, std::size_t bytes);

} // namespace platform
