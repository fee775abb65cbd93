/*
 * Passes printf-style arguments on to vprintf; the progress variant first checks the global quiet
 * flag on each call.
 */
#include "Console.h"

#include <cstdarg>
#include <cstdio>

bool QuietMode = false;

void Say(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

void SayProgress(const char *format, ...)
{
    if (QuietMode)
        return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}
