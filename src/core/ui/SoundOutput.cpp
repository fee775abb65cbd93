/*
 * Holds one program-wide record of the requested output settings; it opens no device.
 */
#include "SoundOutput.h"

namespace {

SoundOutput &Output()
{
    static SoundOutput output;
    return output;
}

} // namespace

void PrepareSoundOutput()
{
    Output() = SoundOutput{true, kSoundSampleRate, 2};
}

const SoundOutput &CurrentSoundOutput()
{
    return Output();
}
