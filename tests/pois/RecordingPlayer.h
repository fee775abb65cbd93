#pragma once
// The sound output of the tests: a list of what it was asked. It tells the
// length 1234 ms of every sound but "broken.ogg", which cannot be played, and
// keeps the bytes of the last file it was asked to play.

#include "AudioPlayer.h"

#include "TestFiles.h"

#include <QStringList>

class RecordingPlayer : public AudioPlayer
{
public:
    explicit RecordingPlayer(QStringList &log, QByteArray *lastPlayed = nullptr)
        : log_(log), lastPlayed_(lastPlayed)
    {
    }
    void play(const QString &file) override
    {
        log_ << "play " + file;
        if (lastPlayed_)
            *lastPlayed_ = ReadBytes(file);
        if (file.endsWith("broken.ogg") && onFailed)
            onFailed();
        else if (onDuration)
            onDuration(1234);
    }
    void stop() override { log_ << "stop"; }

private:
    QStringList &log_;
    QByteArray *lastPlayed_;
};
