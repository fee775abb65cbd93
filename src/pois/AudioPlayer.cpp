/*
 * Hands out the sound module's player or, when the module cannot be loaded, one that logs the
 * reason and reports failure at each play().
 */
#include "AudioPlayer.h"

#include <QCoreApplication>

namespace {

// Stands in for the module's player when the module cannot be loaded.
class NoAudioPlayer final : public AudioPlayer
{
public:
    explicit NoAudioPlayer(QString why) : why_(std::move(why)) {}

    void play(const QString &) override
    {
        qWarning("No sound can be played: %s", qUtf8Printable(why_));
        // Runs before play() returns, so a caller has to set onFailed beforehand.
        if (onFailed)
            onFailed();
    }
    void stop() override {}

private:
    QString why_;
};

} // namespace

std::unique_ptr<AudioPlayer> MakeQtAudioPlayer()
{
    QString why;
    platform::SoundModule *module =
        platform::LoadSoundModule(platform::SoundModuleFolders(QCoreApplication::applicationFilePath()), &why);
    if (!module)
        return std::make_unique<NoAudioPlayer>(why);
    return module->makePlayer();
}
