/*
 * Builds the colour text for KML lines from the settings, puts it into KML text, and starts the
 * program that shows a file. The two colour functions work on strings alone: NewGoogleEarthColor
 * asks GoogleEarthColor once and writes that value over the old ones. RunGoogleEarth picks one of
 * two ways to start a program, detached or as a watched child, and both report back through a
 * bool, so a single place tells the user about a failure.
 */
#include "GoogleEarth.h"

#include "Dialogs.h"
#include "Language.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "Shell.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// From 5 to 9 the value is 25 times the brightness, in hexadecimal: 7 gives 175, "af".
QString Alpha(int brightness)
{
    switch (brightness) {
    case 9:
        return QStringLiteral("e1");
    case 8:
        return QStringLiteral("c8");
    case 7:
        return QStringLiteral("af");
    case 6:
        return QStringLiteral("96");
    case 5:
        return QStringLiteral("7d");
    default:
        return QStringLiteral("ff");
    }
}

// The isFile test keeps out directories, which can also carry the execute permission.
bool IsExecutableFile(const QString &path)
{
    const QFileInfo file(path);
    return !path.isEmpty() && file.isFile() && file.isExecutable();
}

void ReportFailure()
{
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M9"),
                         QStringLiteral("An error has occurred trying to run Google Earth!")),
                 MsgBox::IconInformation);
}

// True means only that the program was launched; its later exit code is not seen here.
bool StartDetached(const QString &program, const QStringList &arguments, const QString &folder)
{
    platform::KeepDescriptorsFromChildren();
    return QProcess::startDetached(program, arguments, folder);
}

// The desktop's opener: started as a child, so a failure it reports at once
// (no application for the type, a missing file) reaches the user; one that
// keeps running past the wait is left to run.
bool OpenWithDesktop(const QString &file, const QString &folder)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    platform::KeepDescriptorsFromChildren();
    // The application owns the process object, so an opener that outlasts the wait keeps it after
    // this function returns; the finished signal then frees it.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setWorkingDirectory(folder);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(opener, {file});
    if (!process->waitForStarted()) {
        // A process that never started emits no finished signal, so it must be freed here.
        process->deleteLater();
        return false;
    }
    // A negative setting counts as 0.
    const int waitMs = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("OpenerWait"), 5000);
    if (!WaitUntil([process] { return process->state() == QProcess::NotRunning; }, qMax(0, waitMs)))
        return true;
    return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

} // namespace

QString GoogleEarthColor()
{
    QString colour = GetMyProfileString(QStringLiteral("Options"), QStringLiteral("RouteColor"),
                                        QStringLiteral("#0000ff"))
                         .toLower();
    static const QRegularExpression webColour(QStringLiteral("^#[0-9a-f]{6}$"));
    if (!webColour.match(colour).hasMatch())
        colour = QStringLiteral("#0000ff");
    const QString body = colour.mid(1);
    // KML wants the byte order reversed: "#ff8000" with the default brightness 5 becomes
    // "7d0080ff".
    return Alpha(GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MBrightness"), 5)) + body.mid(4, 2) +
           body.mid(2, 2) + body.mid(0, 2);
}

QString NewGoogleEarthColor(const QString &StringIn)
{
    QString text = StringIn;
    const QString colour = GoogleEarthColor();
    const QLatin1String open("<color>"), close("</color>");
    qsizetype from = 0;
    for (int i = 0; i < 2; ++i) {
        const qsizetype start = text.indexOf(open, from, Qt::CaseInsensitive);
        if (start < 0)
            break;
        const qsizetype inner = start + open.size();
        const qsizetype end = text.indexOf(close, inner, Qt::CaseInsensitive);
        if (end < 0)
            break;
        text.replace(inner, end - inner, colour);
        // The search resumes behind the closing tag just handled, counted with the new colour's
        // length, since the old content may have been longer or shorter.
        from = inner + colour.size() + close.size();
    }
    return text;
}

void RunGoogleEarth(const QString &file, const QString &earthProgram)
{
    {
        ProcessMessagesPause pause;
        QCoreApplication::processEvents();
    }
    const QFileInfo info(file);
    const QString path = info.absoluteFilePath();
    const QString ending = file.right(4).toLower();
    bool started = false;
    if (ending == u".kml" || ending == u".kmz") {
        // A missing document is reported without starting a program.
        if (!info.isFile())
            started = false;
        else if (IsExecutableFile(earthProgram))
            started = StartDetached(QFileInfo(earthProgram).absoluteFilePath(), {path}, info.absolutePath());
        else
            started = OpenWithDesktop(path, info.absolutePath());
    } else if (IsExecutableFile(file)) {
        started = StartDetached(path, {}, info.absolutePath());
    }
    if (!started)
        ReportFailure();
}
