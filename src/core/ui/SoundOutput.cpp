#include "SoundOutput.h"

#include <QMediaDevices>

namespace {
SoundOutput g_output;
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
    g_output = output;
}

const SoundOutput &CurrentSoundOutput()
{
    return g_output;
}
