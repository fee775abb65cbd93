#pragma once
// The harnesses of the replay program (the table is made by the build).
#include <cstddef>
#include <cstdint>

struct FuzzHarness
{
    const char *name;
    int (*testOneInput)(const uint8_t *data, size_t size);
    int (*initialize)(int *argc, char ***argv); // null: the harness needs none
};

// Ends with a row whose name is null.
extern const FuzzHarness kFuzzHarnesses[];
