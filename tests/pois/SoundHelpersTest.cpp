// The sound helpers: tagged sound data, the conversion through sox (and a
// converter that never ends), the play/stop rules of the slots with the
// pause of the polling timers, and one sound through Qt Multimedia without
// an audio device.
#include "AudioPlayer.h"
#include "RecordingPlayer.h"
#include "SoundFiles.h"
#include "SoundPlayback.h"

#include "FormVexaState.h"
#include "Services.h"

#include "FakePollingTimers.h"
#include "ProcessMessages.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the playback rules without sound: the factory hands out recording players that all write to
// one log, and whether a sound plays is read from the main window's timer.
class PlaybackTest : public ::testing::Test
{
public:
    FormVexaState state;
    Services services;
    FakePollingTimers polling;
    QStringList log;
    // Declared last because it is built from state and services and its factory uses log; it is
    // also destroyed first, while they still exist.
    SoundPlayback playback{state, services, [this] { return std::make_unique<RecordingPlayer>(log); }};

    bool Playing() { return services.MainWindow->TimerEnabled("TimerGeluidAfspelen"); }
    int Slot() { return services.MainWindow->TimerTag("TimerGeluidAfspelen"); }
};

TEST_F(PlaybackTest, SlotsPlayReplaceAndStop)
{
    // The steps share one playback object, and each starts from what the one before it left, so
    // their order matters. The second stops only because slot 0 is already playing.
    const struct
    {
        const char *file;
        int slot;
        bool playing;  // afterwards
        int slotAfter; // the timer's Tag
        const char *lastAsked;
    } steps[] = {
        {"a.ogg", 0, true, 0, "play a.ogg"},
        {"a.ogg", 0, false, 0, "stop"},      // the same slot again stops
        {"a.ogg", 0, true, 0, "play a.ogg"}, // and plays again
        {"b.ogg", 3, true, 3, "play b.ogg"}, // another slot replaces it
        {"", -1, false, 3, "stop"},          // slot -1 only stops
        {"", -1, false, 3, "stop"},          // also when nothing plays
        {"broken.ogg", 1, false, 1, "stop"}, // a sound that cannot play ends at once
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(std::string(s.file) + " " + std::to_string(s.slot));
        // For "broken.ogg" the recording player logs the play and calls onFailed before play
        // returns. The playback must cope with that call from within: the last entry is then
        // "stop" and the timer is off.
        playback.Afspelen(s.file, s.slot);
        EXPECT_EQ(Playing(), s.playing);
        EXPECT_EQ(state.BezigMetGeluidAfspelen, s.playing ? 1 : 0);
        EXPECT_EQ(Slot(), s.slotAfter);
        EXPECT_EQ(log.last(), s.lastAsked);
        // When b.ogg replaces a.ogg the depth must stay 1. A second pause without a resume would
        // keep the polling timers halted after the stop.
        EXPECT_EQ(ProcessMessagesPauseDepth(), s.playing ? 1 : 0) << "one counted pause while a sound plays";
        EXPECT_EQ(polling.running, !s.playing);
    }
    // The timer's interval is the sound's length once the player knows it.
    EXPECT_TRUE(services.MainWindow->calls.contains("SetTimerInterval(TimerGeluidAfspelen, 1234)"));
}

TEST_F(PlaybackTest, StoppingAtTheTabCloseAndTheCloseEndsThePause)
{
    playback.Afspelen("a.ogg", 0);
    playback.StopPlaying();
    EXPECT_FALSE(Playing());
    EXPECT_EQ(ProcessMessagesPauseDepth(), 0);
    playback.Afspelen("a.ogg", 0);
    playback.ReleaseAudio();
    EXPECT_EQ(ProcessMessagesPauseDepth(), 0);
    EXPECT_EQ(log.last(), "stop");
    // Two sounds were started and ended in different ways; equal counts show that each pause was
    // taken back once.
    EXPECT_EQ(polling.pauses, polling.resumes);
}

TEST(SoundFilesTest, TaggedDataKeepsEveryByte)
{
    QTemporaryDir dir;
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // The tag depends on the file's ending, whatever its case. An .ogg file is tagged "MP3" too.
    const struct
    {
        const char *name, *tag;
    } cases[] = {{"a.WAV", "WAV"}, {"a.mp3", "MP3"}, {"a.ogg", "MP3"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.filePath(c.name), all);
        QByteArray tagged;
        ASSERT_TRUE(ReadSoundFile(dir.filePath(c.name), &tagged));
        EXPECT_EQ(tagged, c.tag + all);
        // Saving takes the three tag bytes off again: 259 bytes in memory become the original 256
        // in the file.
        ASSERT_TRUE(SaveSoundFile(dir.filePath("copy"), tagged));
        EXPECT_EQ(ReadBytes(dir.filePath("copy")), all);
    }
    // A failed read must leave the caller's data alone, so a sound chosen earlier survives a
    // missing file.
    QByteArray untouched = "WAVold";
    EXPECT_FALSE(ReadSoundFile(dir.filePath("missing.wav"), &untouched));
    EXPECT_EQ(untouched, "WAVold");
    EXPECT_FALSE(SaveSoundFile(dir.filePath("nofolder/x.wav"), untouched));
}

// A WAV file's format fields: channels, sample rate, bits a sample.
struct WavFormat
{
    int channels = 0, rate = 0, bits = 0;
};
// Returns zeros for data that is too short or no RIFF file, so the format checks fail plainly
// instead of reading past the end.
WavFormat FormatOf(const QByteArray &wav)
{
    // Reads a number stored lowest byte first by starting at its highest byte. The rate 44100 is
    // stored as 44 AC 00 00: 0, 0, 172, then 172 * 256 + 68 = 44100. The cast to quint8 matters,
    // as AC would be negative in a signed char.
    const auto le = [&](int at, int size) {
        int value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value * 256 + quint8(wav.at(at + i));
        return value;
    };
    if (wav.size() < 44 || !wav.startsWith("RIFF"))
        return {};
    return {le(22, 2), le(24, 4), le(34, 2)};
}

TEST(SoundFilesTest, ConvertWavGivesMono44kHz)
{
    QTemporaryDir dir;
    const QString input = dir.filePath("stereo.wav");
    // The input differs from the expected result in channels, rate and bits, so a file passed
    // through unchanged would fail all three checks. The test needs sox on the PATH.
    ASSERT_EQ(QProcess::execute("sox", {"-n", "-r", "22050", "-c", "2", "-b", "8", input, "synth", "0.2", "sine", "440"}),
              0);
    QByteArray tagged;
    ASSERT_TRUE(ConvertWAV(input, &tagged));
    ASSERT_TRUE(tagged.startsWith("WAV"));
    // Without the three tag bytes the offsets count from "RIFF", as FormatOf expects.
    const WavFormat format = FormatOf(tagged.mid(3));
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.rate, 44100);
    EXPECT_EQ(format.bits, 16);
}

TEST(SoundFilesTest, AConverterThatNeverEndsIsStoppedAndThePreviousSoundStays)
{
    QTemporaryDir dir;
    const QString stub = dir.filePath("bin/sox");
    // exec puts sleep in the place of the shell, so stopping the started process stops the sleep
    // itself and leaves no child behind.
    WriteBytes(stub, "#!/bin/sh\nexec sleep 600\n");
    QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The stub's folder comes first and hides a real sox; the rest of the path stays, since the
    // stub needs sleep.
    qputenv("PATH", dir.filePath("bin").toUtf8() + ":" + path);
    // One second against the stub's 600: the test ends soon only if the time limit works.
    WriteMyProfileString("Options", "SoundConvertSeconds", "1");
    QByteArray chosen = "WAVprevious";
    // Starts as true, so only a real false from ConvertWAV satisfies the check below.
    bool converted = true;
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("could not be converted", MsgBox::IdOk);
        converted = ConvertWAV(dir.filePath("any.mp3"), &chosen);
    }
    // Path and option outlive this test, so both are reset before the checks.
    qputenv("PATH", path);
    WriteMyProfileString("Options", "SoundConvertSeconds", QString());
    EXPECT_FALSE(converted);
    EXPECT_EQ(chosen, "WAVprevious");
}

TEST(QtAudioPlayerTest, TheInstalledSoundTellsItsLengthWithoutAnAudioDevice)
{
    // Has to be set before Qt Multimedia loads its backend, which happens when it is first used.
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    std::unique_ptr<AudioPlayer> player = MakeQtAudioPlayer();
    qint64 length = 0;
    // Set before play, so the length cannot arrive unheard.
    player->onDuration = [&](qint64 ms) { length = ms; };
    player->play(QStringLiteral(VEXA_SHARED_DATA) + "default.ogg");
    // The length comes in later through the event loop. If it does not come within 30 seconds,
    // length is still 0 and the lower bound fails.
    WaitUntil([&] { return length > 0; }, 30000);
    player->stop();
    EXPECT_GT(length, 300);
    EXPECT_LT(length, 1000);
}

} // namespace
