#pragma once
// Sound files as the sound dialogs and the Garmin proximity alert keep them:
// tagged data, the three letters "MP3" or "WAV" followed by the bytes of the
// file, kept as bytes so every byte value survives.

#include <QByteArray>
#include <QString>

// A sound file larger than this is not read.
inline constexpr qint64 kSoundFileLimit = 64 * 1024 * 1024;

// The tagged data of a file: "WAV" when its name ends in ".wav" (any case),
// else "MP3", then its bytes. False (and *tagged untouched) when the file
// cannot be read.
bool ReadSoundFile(const QString &file, QByteArray *tagged);
// Writes tagged data without its tag to the file (replaced only by a
// complete new one); false when anything fails.
bool SaveSoundFile(const QString &file, const QByteArray &tagged);

// Converts a sound file to a mono 16-bit WAV at 44.1 kHz with
//     sox <file> -c 1 -r 44100 -b 16 <output>
// (an argument list, no shell), waiting at most Options/SoundConvertSeconds
// (30) seconds, and returns its tagged data ("WAV…") in *tagged. When the
// converter is missing, fails or takes too long it is stopped, a message
// says the sound could not be converted, *tagged stays as it was and the
// answer is false.
bool ConvertWAV(const QString &file, QByteArray *tagged);
