#pragma once
// The sound output: one sound at a time (AudioPlayer, SoundModule.h). The
// real player comes from the sound module; tests put a recording stand-in in
// its place.

#include "SoundModule.h"

#include <memory>

// The player of the sound module, loaded with the first player made. Without
// the module every sound fails at once (onFailed) and the reason is logged.
std::unique_ptr<AudioPlayer> MakeQtAudioPlayer();
