#pragma once
// The processor time of the calling thread, so that other work on the
// machine does not count in a driver's timing.

#include <QtGlobal>

#include <ctime>

inline qint64 ThreadNanoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}
