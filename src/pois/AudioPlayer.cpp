#include "AudioPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace {

class QtAudioPlayer final : public AudioPlayer
{
public:
    QtAudioPlayer()
    {
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::durationChanged, [this](qint64 ms) {
            if (ms > 0 && onDuration)
                onDuration(ms);
        });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error error, const QString &) {
            if (error != QMediaPlayer::NoError && onFailed)
                onFailed();
        });
    }
    ~QtAudioPlayer() override { player_.disconnect(); }

    void play(const QString &file) override
    {
        player_.stop();
        player_.setSource(QUrl::fromLocalFile(file));
        player_.play();
    }
    void stop() override
    {
        player_.stop();
        player_.setSource(QUrl());
    }

private:
    QAudioOutput output_;
    QMediaPlayer player_;
};

} // namespace

std::unique_ptr<AudioPlayer> MakeQtAudioPlayer()
{
    return std::make_unique<QtAudioPlayer>();
}
