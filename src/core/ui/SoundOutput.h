#pragma once
// The sound output of the program: the default output device at 44,100 Hz,
// stereo, asked for once at start-up. The sound library itself (the sound
// module, SoundModule.h) is loaded with the first sound, not at the start; a
// machine without a sound device or without the module carries on silently,
// and its sounds then say they cannot be played.

inline constexpr int kSoundSampleRate = 44100;

struct SoundOutput
{
    bool prepared = false; // PrepareSoundOutput has run
    int sampleRate = 0;    // asked for: kSoundSampleRate
    int channels = 0;      // asked for: 2
};

// Sets the output asked for; never fails, never asks anything and loads no
// sound library.
void PrepareSoundOutput();

// What PrepareSoundOutput set.
const SoundOutput &CurrentSoundOutput();
