#include "HandOver.h"

#include "FormVexaState.h"
#include "ProgramStart.h"
#include "Services.h"
#include "ServicesMainWindow.h"
#include "StartUp.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "Dialogs.h"
#include "Language.h"
#include "NumberText.h"
#include "SafeFile.h"
#include "Utf8.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>
#include <QThread>

namespace {

// Only the numbers 1 to 101 are ever picked up.
constexpr int kLastHandOverNumber = 101;
// A temporary hand-over file this old was left by a writer that died.
constexpr qint64 kStaleTemporarySeconds = 10;
constexpr int kRetryPauseMs = 50;

QString HandOverFile(int n, const char *ending)
{
    return PadDocCaption + QStringLiteral("_FILE_") + QString::number(n) + QLatin1String(ending);
}

QString RestoreFile()
{
    return PadDocCaption + QStringLiteral("_RESTORE_.TXT");
}

QByteArray LineBytes(const QString &line)
{
    return line.toUtf8() + "\r\n";
}

// Marks a hand-over line whose path is written percent-encoded: no path
// holds a NUL character, so no plain line starts with it.
constexpr char kEscapedMarker = '\0';

// The hand-over line of a path. One that a plain line would not carry whole
// (a line break inside, or a blank or control character at either end, which
// the reader trims) is written percent-encoded behind the marker.
QByteArray HandOverLine(const QString &path)
{
    if (TrimBlanks(path).size() == path.size() && !path.contains(u'\r') && !path.contains(u'\n'))
        return LineBytes(path);
    return QByteArray(1, kEscapedMarker) + path.toUtf8().toPercentEncoding("/") + "\r\n";
}

// The path of a hand-over line: an escaped one decoded, a plain one trimmed.
QString HandOverPath(const QString &line)
{
    if (line.startsWith(QChar(char16_t(kEscapedMarker))))
        return QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(1).toLatin1()));
    return TrimBlanks(line).toString();
}

// The lines of a hand-over file. Files written by this program are UTF-8;
// anything else is read as Windows-1252, so no file is refused.
QStringList LinesOf(const QByteArray &bytes)
{
    QString text;
    if (!DecodeUtf8Strictly(bytes, &text))
        text = AnsiToString(bytes);
    QStringList lines = text.split('\n');
    for (QString &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

bool IsStale(const QString &path)
{
    const QDateTime modified = QFileInfo(path).lastModified();
    return modified.isValid() && qAbs(modified.secsTo(QDateTime::currentDateTime())) > kStaleTemporarySeconds;
}

enum class Reservation { Taken, Busy, Failed };

// Creates the temporary file for number n exclusively, so two writers never
// share a number.
Reservation Reserve(QFile *temporary)
{
    if (temporary->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Reservation::Taken;
    if (!temporary->exists())
        return Reservation::Failed;
    if (IsStale(temporary->fileName()) && QFile::remove(temporary->fileName()) &&
        temporary->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Reservation::Taken;
    return Reservation::Busy;
}

// One attempt to write the path into the first free hand-over file.
bool WriteHandOverFile(const QString &path)
{
    for (int n = 1;; ++n) {
        const QString final = HandOverFile(n, ".txt");
        if (QFileInfo::exists(final))
            continue;
        QFile temporary(HandOverFile(n, ".tmp"));
        switch (Reserve(&temporary)) {
        case Reservation::Failed:
            return false;
        case Reservation::Busy:
            continue;
        case Reservation::Taken:
            break;
        }
        const QByteArray bytes = HandOverLine(path);
        const bool written = temporary.write(bytes) == bytes.size() && temporary.flush();
        temporary.close();
        // The rename never replaces a file that appeared meanwhile.
        if (written && temporary.rename(final))
            return true;
        temporary.remove();
        if (!written || !QFileInfo::exists(final))
            return false;
    }
}

bool WriteRestoreRequest()
{
    return platform::WriteFileAtomically(RestoreFile(), LineBytes(QStringLiteral("Restore")));
}

// Retries an attempt until it succeeds or the deadline passes (at least one try).
template <typename Attempt> bool RetryUntil(const QDeadlineTimer &deadline, Attempt attempt)
{
    for (;;) {
        if (attempt())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kRetryPauseMs);
    }
}

// The names of the files in the data folder that may be hand-over files
// ("_FILE_" ... ".txt"), in no order.
QStringList WaitingFiles()
{
    QStringList names;
    if (PadDocCaption.isEmpty())
        return names;
    for (QDirIterator it(PadDocCaption, QDir::Files); it.hasNext();) {
        const QString name = it.nextFileInfo().fileName();
        if (name.startsWith(QLatin1String("_FILE_")) && name.endsWith(QLatin1String(".txt")))
            names.append(name);
    }
    return names;
}

// Takes the first hand-over file among 1 to 101: the path of its first line,
// and the file deleted. One that exists but cannot be read is deleted (when it
// can be) and passed over, so it does not hold up the ones after it.
bool TakeHandOverFile(QString *line)
{
    // One look into the folder instead of one for each number: the tick
    // looks twice a second.
    const QStringList waiting = WaitingFiles();
    if (waiting.isEmpty())
        return false;
    for (int n = 1; n <= kLastHandOverNumber; ++n) {
        const QString path = HandOverFile(n, ".txt");
        if (!waiting.contains(QFileInfo(path).fileName()))
            continue;
        QByteArray bytes;
        switch (platform::ReadWholeFile(path, &bytes)) {
        case platform::ReadResult::Missing:
            continue;
        case platform::ReadResult::Unreadable:
            QFile::remove(path);
            continue;
        case platform::ReadResult::Read:
            break;
        }
        QFile::remove(path);
        *line = HandOverPath(LinesOf(bytes).constFirst());
        return true;
    }
    return false;
}

void TakeRestoreRequest(HandOverWindow &window)
{
    QByteArray bytes;
    const platform::ReadResult result = platform::ReadWholeFile(RestoreFile(), &bytes);
    if (result == platform::ReadResult::Missing)
        return;
    QFile::remove(RestoreFile());
    for (const QString &line : LinesOf(bytes)) {
        if (line == QLatin1String("Restore"))
            window.restoreRequested();
    }
}

} // namespace

bool FileWaitingInDataFolder()
{
    return !WaitingFiles().isEmpty() || QFileInfo::exists(PadDocCaption + QStringLiteral("VexaWeb3.get"));
}

bool IndicateFile2Open(const QString &path, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    return RetryUntil(deadline, [&] { return WriteHandOverFile(path); });
}

bool HandOverToRunningInstance(const QString &commandLineText, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    if (!RetryUntil(deadline, WriteRestoreRequest))
        return false;
    return commandLineText.isEmpty() ||
           RetryUntil(deadline, [&] { return WriteHandOverFile(commandLineText); });
}

void HandOverAndTell(const QString &commandLineText, int timeoutMs)
{
    if (HandOverToRunningInstance(commandLineText, timeoutMs))
        return;
    myMessageBox(GetText("Messages", "HandOverFailed",
                         "Vexa is already running, but could not be reached through its data folder. "
                         "Please check that this folder can be written:") +
                     '\n' + PadDocCaption,
                 MsgBox::IconWarning);
}

bool OpenThisFile(FormVexaState &state, Services &services, HandOverWindow &window)
{
    // A tick that runs inside an open or another busy operation (from the
    // event loop of its waits) leaves the files where they are: an open
    // refuses to start inside another, and a file taken then would be lost.
    if (state.BusyOpeningFileOnCommandLine || !state.BestandOpstartenCaption.isEmpty() ||
        HourglassHeldBeneath())
        return false;
    state.BusyOpeningFileOnCommandLine = 1;
    const auto notBusy = qScopeGuard([&state] { state.BusyOpeningFileOnCommandLine = 0; });

    QString line;
    if (!TakeHandOverFile(&line))
        return false;

    window.setTimer1Enabled(false);
    const auto timerOn = qScopeGuard([&window] { window.setTimer1Enabled(true); });
    TakeRestoreRequest(window);

    if (!IsCommandLineSwitch(line)) {
        // The keyboard goes to the point list, not to the new map page, so
        // the menus answer their keys as after any other opening.
        if (!line.isEmpty() && services.RouteFiles->BestandOpenenInTab(line))
            services.MainWindow->FocusPointList();
        return true;
    }
    const CommandLineSwitch command = SwitchOf(line);
    if (command == CommandLineSwitch::Tim)
        window.M_Extra_TIMClick(window.component(QStringLiteral("M_Extra_TIM")));
    else if (command == CommandLineSwitch::Pois)
        services.Devices->M_TomTom_POI_InstallClick(window.component(QStringLiteral("M_TomTom_POI_Install")));
    else if (command == CommandLineSwitch::Library)
        services.RouteFiles->M_File_LibraryClick(window.component(QStringLiteral("M_File_Library")));
    else if (command == CommandLineSwitch::LangEdit) {
        if (window.PageControl1Visible()) {
            // The editor takes the place of the planner's window: say why
            // nothing opens rather than leave the user waiting.
            myMessageBox(QStringLiteral("The language-file editor cannot open while files are open in Vexa. "
                                        "Close Vexa and start the editor again."),
                         MsgBox::IconInformation);
            return true;
        }
        // As at a start in that mode: a further instance sees the editor.
        MarkLanguageEditor();
        services.Preferences->ShowFormLangEdit();
    }
    return true;
}

void OpenStartUpFile(FormVexaState &state, Services &services, HandOverWindow &window, const QString &path)
{
    if (path.isEmpty())
        return;
    window.setTimer1Enabled(false);
    const auto timerOn = qScopeGuard([&window] { window.setTimer1Enabled(true); });
    if (IsCommandLineSwitch(path))
        return;
    // A path that names no file is dropped without a message; the empty
    // document then follows.
    if (!QFileInfo(path).isFile())
        return;
    state.BestandOpstartenTag = 1;
    services.RouteFiles->BestandOpenenInTab(path);
}
