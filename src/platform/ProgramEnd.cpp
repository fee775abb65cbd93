/*
 * Counts termination signals in one atomic number that can be raised from a signal handler;
 * relaxed order is enough, since no other data is handed over through it.
 */
#include "ProgramEnd.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int> g_programEnds{0};
static_assert(std::atomic<int>::is_always_lock_free, "the mark is set from a signal handler");
} // namespace

void NoteProgramEnd() noexcept
{
    g_programEnds.fetch_add(1, std::memory_order_relaxed);
}

bool ProgramEndNoted() noexcept
{
    return ProgramEndCount() > 0;
}

int ProgramEndCount() noexcept
{
    return g_programEnds.load(std::memory_order_relaxed);
}

} // namespace platform
