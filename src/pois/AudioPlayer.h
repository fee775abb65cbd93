#pragma once
// The sound output: one sound at a time. QtAudioPlayer plays through Qt
// Multimedia; tests put a recording stand-in in its place.

#include <QString>

#include <functional>
#include <memory>

class AudioPlayer
{
public:
    virtual ~AudioPlayer() = default;

    // Told the sound's length in milliseconds once the player knows it.
    std::function<void(qint64)> onDuration;
    // Told when the sound cannot be played (a missing or broken file).
    std::function<void()> onFailed;

    // Plays the file from its start (a sound playing stops first).
    virtual void play(const QString &file) = 0;
    // Stops the sound and lets go of its file; nothing when none plays.
    virtual void stop() = 0;
};

// The player of Qt Multimedia.
std::unique_ptr<AudioPlayer> MakeQtAudioPlayer();
