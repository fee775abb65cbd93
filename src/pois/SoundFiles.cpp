/*
 * Loads, saves and converts sounds as tagged bytes; reading puts the tag on and saving cuts it
 * off, so the file on disk holds plain sound data. Conversion runs the external sox into a
 * temporary file and reads that back through the same reading function. It blocks the caller
 * meanwhile and reports a failure in a message box.
 */
#include "SoundFiles.h"

#include "Dialogs.h"
#include "Language.h"
#include "OsWrappers.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

void TellNotConverted(const QString &file, const QString &why)
{
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("SoundNotConverted"),
                         QStringLiteral("The sound could not be converted; the previous sound is kept.")) +
                     QStringLiteral("\r\n\r\n") + QFileInfo(file).fileName() + QStringLiteral("\r\n") + why,
                 MsgBox::IconWarning);
}

} // namespace

bool ReadSoundFile(const QString &file, QByteArray *tagged)
{
    QByteArray bytes;
    if (platform::ReadSmallFile(file, kSoundFileLimit, &bytes) != platform::ReadResult::Read)
        return false;
    // Only the file name decides the tag; the contents are not looked at.
    const QByteArray tag = file.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive) ? "WAV" : "MP3";
    *tagged = tag + bytes;
    return true;
}

bool SaveSoundFile(const QString &file, const QByteArray &tagged)
{
    // Fewer than three bytes cannot hold a tag; exactly three pass on as empty data.
    if (tagged.size() < 3)
        return false;
    return platform::WriteFileAtomically(file, tagged.mid(3));
}

bool ConvertWAV(const QString &file, QByteArray *tagged)
{
    QString folder = PrivateRunFolder();
    if (folder.isEmpty()) {
        TellNotConverted(file, QString());
        return false;
    }
    // The ".wav" ending makes sox write that format and ReadSoundFile choose the tag "WAV".
    const QString output = folder + QStringLiteral("sndtmp.wav");
    // A leftover of an earlier run must not be taken for this run's result.
    QFile::remove(output);
    const int seconds = qMax(1, GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("SoundConvertSeconds"), 30));
    QProcess converter;
    // sox reports errors on its error stream; merged, they arrive through readAll and become the
    // reason shown.
    converter.setProcessChannelMode(QProcess::MergedChannels);
    converter.start(QStringLiteral("sox"), {file, QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-r"),
                                            QStringLiteral("44100"), QStringLiteral("-b"), QStringLiteral("16"),
                                            output});
    QString why;
    if (!converter.waitForStarted(seconds * 1000)) {
        why = converter.errorString();
    } else if (!converter.waitForFinished(seconds * 1000)) {
        converter.kill();
        // Gives the killed process time to end before its output is removed.
        converter.waitForFinished(5000);
        why = GetText(QStringLiteral("Messages"), QStringLiteral("SoundConvertTimeOut"),
                      QStringLiteral("The converter did not finish in time."));
    } else if (converter.exitStatus() != QProcess::NormalExit || converter.exitCode() != 0) {
        why = QString::fromLocal8Bit(converter.readAll()).trimmed().left(300);
    }
    QByteArray converted;
    // A run that ended well but left no readable output fails here too, with an empty reason.
    const bool read = why.isEmpty() && ReadSoundFile(output, &converted);
    QFile::remove(output);
    if (!read) {
        TellNotConverted(file, why);
        return false;
    }
    *tagged = converted;
    return true;
}
