// The sound module: plays through Qt Multimedia. Loaded with the first sound
// (SoundModule.h), so the program's start does without Qt Multimedia.
#include "SoundModule.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

namespace {

// Couples a QMediaPlayer with its own audio output and passes the player's signals on to the
// callbacks, each of which may be unset.
class QtAudioPlayer final : public AudioPlayer
{
public:
    QtAudioPlayer()
    {
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::durationChanged, [this](qint64 ms) {
            // A length of 0 says nothing about the sound, so it is held back.
            if (ms > 0 && onDuration)
                onDuration(ms);
        });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error error, const QString &) {
            if (error != QMediaPlayer::NoError && onFailed)
                onFailed();
        });
    }
    // Cuts the connections before the members go, so that nothing the player emits while it is
    // destroyed reaches the lambdas, which use this object.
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
        // stop() alone would leave the file set as the source; an empty source releases it.
        player_.setSource(QUrl());
    }

private:
    // Declared before the player and so destroyed after it, because player_ keeps a pointer to
    // this output.
    QAudioOutput output_;
    QMediaPlayer player_;
};

} // namespace

class SoundModulePlugin final : public QObject, public platform::SoundModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VexaSoundModule_iid)
    Q_INTERFACES(platform::SoundModule)

public:
    std::unique_ptr<AudioPlayer> makePlayer() override { return std::make_unique<QtAudioPlayer>(); }
};

#include "SoundModulePlugin.moc"
