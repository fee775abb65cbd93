#pragma once
// The one mark that a termination signal (SIGTERM, SIGINT) asked the program
// to end. The signal's handler sets it at once, so work that runs without
// returning to the event loop (a long file read or copy, a wait) can see it
// and stop at its next piece, and the close the signal asked for follows.
// Each signal counts, so a wait that must outlive the first (the close's
// own) can still be ended by a later one.

namespace platform {

// Safe to call from a signal handler. The mark is never taken back.
void NoteProgramEnd() noexcept;
bool ProgramEndNoted() noexcept;
// How many termination signals were noted so far.
int ProgramEndCount() noexcept;

} // namespace platform
