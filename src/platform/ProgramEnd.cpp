#include "ProgramEnd.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> g_programEnd{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the mark is set from a signal handler");
} // namespace

void NoteProgramEnd() noexcept
{
    g_programEnd.store(true, std::memory_order_relaxed);
}

bool ProgramEndNoted() noexcept
{
    return g_programEnd.load(std::memory_order_relaxed);
}

} // namespace platform
