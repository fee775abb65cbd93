#pragma once
// Playing one sound at a time in numbered slots: the sound dialogs play in
// slot 0, the tourist-information preview in the slot its page names, and
// slot -1 only stops. A second request for the slot that plays stops the
// sound; a request for another slot replaces it.
//
// While a sound plays the flag BezigMetGeluidAfspelen is 1, the main
// window's timer "TimerGeluidAfspelen" runs with the sound's length as its
// interval and the slot as its Tag, and the polling timers are paused (one
// counted pause); the timer's handler ends the pause when the sound is over.

#include "AudioPlayer.h"

#include <functional>
#include <memory>

struct FormVexaState;
class Services;

class SoundPlayback
{
public:
    using PlayerFactory = std::function<std::unique_ptr<AudioPlayer>()>;

    SoundPlayback(FormVexaState &state, Services &services, PlayerFactory factory);
    ~SoundPlayback();

    void Afspelen(const QString &file, int slot);
    // Stops the sound that plays and lets go of its file.
    void StopPlaying();
    // Stops and gives up the sound output for good (the close).
    void ReleaseAudio();

private:
    AudioPlayer &Player();
    // Ends the sound that plays: flag, timer, pause and output.
    void EndPlaying();

    FormVexaState &state_;
    Services &services_;
    PlayerFactory factory_;
    std::unique_ptr<AudioPlayer> player_;
};
