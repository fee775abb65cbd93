#pragma once

// Console output of the converter (standard output).

// Quiet mode hides the banner and the loader's progress messages, nothing else.
extern bool QuietMode;

// Printed in every mode.
void Say(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Printed unless quiet mode is on.
void SayProgress(const char *format, ...) __attribute__((format(printf, 1, 2)));
