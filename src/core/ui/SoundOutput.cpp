#include "SoundOutput.h"

#include <QMediaDevices>

namespace {

// Made on first use: a program that never plays a sound (a headless tool
// built from the same libraries) then needs no audio library at all.
SoundOutput &Output()
{
    static SoundOutput output;
    return output;
}

} // namespace

void PrepareSoundOutput()
{
    SoundOutput output;
    output.prepared = true;
    output.format.setSampleRate(kSoundSampleRate);
    output.format.setChannelCount(2);
    output.format.setSampleFormat(QAudioFormat::Int16);
    output.device = QMediaDevices::defaultAudioOutput();
    // A device that cannot take that sample layout gets its own, at the rate.
    if (!output.device.isNull() && !output.device.isFormatSupported(output.format)) {
        output.format = output.device.preferredFormat();
        output.format.setSampleRate(kSoundSampleRate);
    }
    Output() = output;
}

const SoundOutput &CurrentSoundOutput()
{
    return Output();
}
