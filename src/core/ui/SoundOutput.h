#pragma once
// The sound output of the program: the default output device with a
// 44,100 Hz format, prepared once at start-up. A machine without a sound
// device carries on silently; the sounds then find no output and say so when
// asked to play.

#include <QAudioDevice>
#include <QAudioFormat>

struct SoundOutput
{
    bool prepared = false; // PrepareSoundOutput has run
    QAudioDevice device;   // null when the machine has no output device
    QAudioFormat format;   // 44,100 Hz, stereo, 16-bit

    bool available() const { return !device.isNull(); }
};

inline constexpr int kSoundSampleRate = 44100;

// Chooses the default output device and the format; never fails and never
// asks anything.
void PrepareSoundOutput();

// What PrepareSoundOutput chose.
const SoundOutput &CurrentSoundOutput();
