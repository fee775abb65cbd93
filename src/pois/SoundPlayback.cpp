/*
 * Starts and stops one sound and keeps the playing flag, the timer, the polling pause and the
 * player in step with it. Afspelen first settles what already plays; stopping goes through
 * EndPlaying, which may also be called when nothing plays. The player is made for the first sound
 * and reused until ReleaseAudio drops it.
 */
#include "SoundPlayback.h"

#include "FormVexaState.h"
#include "Services.h"

#include "ProcessMessages.h"
#include "Settings.h"

namespace {

const QString kSoundTimer = QStringLiteral("TimerGeluidAfspelen");

} // namespace

SoundPlayback::SoundPlayback(FormVexaState &state, Services &services, PlayerFactory factory)
    : state_(state), services_(services), factory_(std::move(factory))
{
}

SoundPlayback::~SoundPlayback() = default;

AudioPlayer &SoundPlayback::Player()
{
    if (!player_) {
        player_ = factory_();
        // The real length replaces the waiting bound, held between 1 ms and 24 hours; those
        // 86,400,000 ms still fit an int.
        player_->onDuration = [this](qint64 ms) {
            if (state_.BezigMetGeluidAfspelen == 1)
                services_.MainWindow->SetTimerInterval(kSoundTimer, int(qBound<qint64>(1, ms, qint64(24) * 3600 * 1000)));
        };
        player_->onFailed = [this] {
            if (state_.BezigMetGeluidAfspelen == 1)
                EndPlaying();
        };
    }
    return *player_;
}

void SoundPlayback::EndPlaying()
{
    // Remembered before it is cleared, so the pause is lifted once for each start. With the flag
    // at 0 before stop(), a callback raised by stopping does nothing.
    const bool playing = state_.BezigMetGeluidAfspelen == 1;
    state_.BezigMetGeluidAfspelen = 0;
    services_.MainWindow->SetTimerEnabled(kSoundTimer, false);
    if (player_)
        player_->stop();
    if (playing)
        PrepareProcessMessages(false);
}

void SoundPlayback::Afspelen(const QString &file, int slot)
{
    // With slot 0 playing, a request for slot 1 ends it here and goes on to play; a request for
    // slot 0 skips this and only stops below.
    if (slot != services_.MainWindow->TimerTag(kSoundTimer))
        EndPlaying();
    if (state_.BezigMetGeluidAfspelen == 1) {
        EndPlaying();
        return;
    }
    if (file.isEmpty())
        return;
    AudioPlayer &player = Player();
    player.stop();
    // Set before play(), so that a failure reported from within it finds the flag at 1 and undoes
    // timer and pause.
    state_.BezigMetGeluidAfspelen = 1;
    services_.MainWindow->SetTimerTag(kSoundTimer, slot);
    PrepareProcessMessages(true);
    // Until the player knows the length, the timer ends the sound after a
    // bound, so a sound whose length never comes cannot keep the polling off.
    const int wait = qMax(1, GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("SoundLengthWaitSeconds"), 10));
    services_.MainWindow->SetTimerInterval(kSoundTimer, wait * 1000);
    services_.MainWindow->SetTimerEnabled(kSoundTimer, true);
    player.play(file);
}

void SoundPlayback::StopPlaying()
{
    EndPlaying();
}

void SoundPlayback::ReleaseAudio()
{
    EndPlaying();
    player_.reset();
}
