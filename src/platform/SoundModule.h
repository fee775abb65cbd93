#pragma once
// The sound output lives in a module of its own (src/platform/sound), loaded
// with the first sound: Qt Multimedia and its codecs and sound server
// libraries then stay out of the program's start. The module is found in
// lib/vexa beside the program (installed: <prefix>/bin/vexa beside
// <prefix>/lib/vexa; in the build tree one or two levels up).

#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>
#include <memory>

// One sound at a time.
class AudioPlayer
{
public:
    virtual ~AudioPlayer() = default;

    // Told the sound's length in milliseconds once the player knows it.
    std::function<void(qint64)> onDuration;
    // Told when the sound cannot be played (a missing or broken file, or no
    // sound library).
    std::function<void()> onFailed;

    // Plays the file from its start (a sound playing stops first).
    virtual void play(const QString &file) = 0;
    // Stops the sound and lets go of its file; nothing when none plays.
    virtual void stop() = 0;
};

namespace platform {

class SoundModule
{
public:
    virtual ~SoundModule() = default;
    virtual std::unique_ptr<AudioPlayer> makePlayer() = 0;
};

inline constexpr char kSoundModuleFile[] = "libvexa_sound.so";

// The folders the module is looked for in, for the program at exePath.
QStringList SoundModuleFolders(const QString &exePath);

// The module from the first of folders that holds it (Qt keeps it loaded);
// nullptr when it cannot be loaded, and then *error says why.
SoundModule *LoadSoundModule(const QStringList &folders, QString *error = nullptr);

} // namespace platform

#define VexaSoundModule_iid "org.vexa.SoundModule/1"
Q_DECLARE_INTERFACE(platform::SoundModule, VexaSoundModule_iid)
