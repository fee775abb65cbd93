/*
 * Compares the running program's version with the one on the server's version page and acts on the
 * user's answer to an update. CheckForUpdates downloads the page, GetNewVersionInfo strips it to
 * bare text and deletes it, and UpdateAvailable turns that text into 1 (newer), 2 (not newer) or 3
 * (unknown). A portable copy is sent to the repair page, while an installed one goes through
 * offerUpdate. AcceptUpdateOffer and DeclineUpdateOffer carry out the answer, and SetUpdateState
 * keeps the running download and the settings in step.
 */
#include "UpdateCheck.h"

#include "SupportAndVideos.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "InetFile.h"
#include "Language.h"
#include "Settings.h"
#include "UpdateDownload.h"

#include "Ansi.h"
#include "SafeFile.h"
#include "Shell.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QWidget>

#include <tuple>

#ifndef VEXA_VERSION_MAJOR
// Only the major number is tested, so a build that defines it must define the other three as well.
// With these zeros, any higher server version counts as an update.
#define VEXA_VERSION_MAJOR 0
#define VEXA_VERSION_MINOR 0
#define VEXA_VERSION_PATCH 0
#define VEXA_VERSION_TWEAK 0
#endif

namespace {

// index must lie inside text. isDigit also accepts digits of other scripts, hence the limit to
// ASCII.
int DigitAt(const QString &text, qsizetype index, int nonDigit)
{
    const QChar c = text.at(index);
    return c.isDigit() && c.unicode() < 128 ? c.digitValue() : nonDigit;
}

void Inform(const char *key, const char *english)
{
    myMessageBox(GetText("Messages", key, english), MsgBox::IconInformation);
}

} // namespace

QString ReadMarkedOrAnsi(const QString &file)
{
    QByteArray bytes;
    // A failed read looks like an empty file; in an update check that text has no dot and ends as
    // result 3.
    if (platform::ReadWholeFile(file, &bytes) != platform::ReadResult::Read)
        return {};
    // The encoding is recognised by a byte order mark; without one the bytes are read as ANSI.
    if (const auto encoding = QStringConverter::encodingForData(bytes))
        return QString(QStringDecoder(*encoding)(bytes));
    return AnsiToString(bytes);
}

FileVersion CompiledVersion()
{
    return {VEXA_VERSION_MAJOR, VEXA_VERSION_MINOR, VEXA_VERSION_PATCH, VEXA_VERSION_TWEAK};
}

std::optional<FileVersion> GetThisFileVersion(const QString &file)
{
    const QString running = QCoreApplication::applicationFilePath();
    if (file.isEmpty() || running.isEmpty())
        return std::nullopt;
    // Canonical paths resolve symbolic links, so a link to the program counts as the program. Any
    // other file gives nothing, because the version returned is the compiled one and is not read
    // from the file.
    if (QFileInfo(file).canonicalFilePath() != QFileInfo(running).canonicalFilePath())
        return std::nullopt;
    return CompiledVersion();
}

QString VersionText(const std::optional<FileVersion> &version, bool capitalised, bool complete)
{
    if (!version)
        return {};
    // There is one dot only: 2, 3, 1 and build 4 read "2.31", or "2.314" when complete.
    // VersionOfServerText takes the same form apart. The complete form returns without the word,
    // so capitalised has no effect on it.
    const QString number = QString::number(version->major) + u'.' + QString::number(version->minor) +
                           QString::number(version->release);
    if (complete)
        return number + QString::number(version->build);
    QString word = GetText(QStringLiteral("Strings"), QStringLiteral("S2"), QStringLiteral("Version"));
    if (!capitalised)
        word = word.toLower();
    return word + u' ' + number;
}

QString GetMyVersion(bool capitalised, bool complete)
{
    return VersionText(GetThisFileVersion(QCoreApplication::applicationFilePath()), capitalised, complete);
}

// The parts of a page that a browser does not show: a title or a script
// around the version must not be read as part of it.
static void RemoveHiddenParts(QString &text)
{
    // The closing tag must repeat the opening name, and the shortest match wins, so text between
    // two scripts survives. The word boundary keeps "header" from being taken for "head".
    static const QRegularExpression hidden(
        QStringLiteral("<!--.*?-->|<(head|title|script|style)\\b[^>]*>.*?</\\1\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    text.remove(hidden);
}

QString VersionOfPageText(QString text)
{
    // Must run before the loop below: once the tags are gone, a title's text could no longer be
    // told from the version.
    RemoveHiddenParts(text);
    // Line breaks are removed, not replaced by blanks, so a number split over two lines joins up
    // again.
    text.remove(u'\r');
    text.remove(u'\n');
    for (;;) {
        const qsizetype open = text.indexOf(u'<');
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'>', open);
        // A "<" that is never closed stays in the text with all that follows it.
        if (close < 0)
            break;
        text.remove(open, close - open + 1);
    }
    return text.trimmed();
}

QString GetNewVersionInfo(const QString &localFile)
{
    const QString text = VersionOfPageText(ReadMarkedOrAnsi(localFile));
    // The file is used up by this call; a second one without a new download gives an empty text.
    QFile::remove(localFile);
    return text;
}

FileVersion VersionOfServerText(const QString &text)
{
    QString digits = text;
    digits.remove(u'.');
    // Padding keeps the three DigitAt calls inside the text: "2.31" becomes "2310", read as 2, 3,
    // 1 and build 0.
    while (digits.size() < 4)
        digits.append(u'0');
    FileVersion version;
    version.major = DigitAt(digits, 0, 1);
    version.minor = DigitAt(digits, 1, 0);
    version.release = DigitAt(digits, 2, 0);
    bool number = false;
    // All digits from the fourth on form the build: "2.3112" gives 12. Text that is no number, or
    // too large for an int, gives 0.
    const int build = digits.mid(3).toInt(&number);
    version.build = number ? build : 0;
    return version;
}

int UpdateAvailable(const QString &text, const std::optional<FileVersion> &running)
{
    // A page text without a dot is not taken for a version, and an unknown running version cannot
    // be compared.
    if (!text.contains(u'.') || !running)
        return 3;
    const FileVersion server = VersionOfServerText(text);
    // The tuples compare field by field from major down, so 2.4.0 build 0 is newer than 2.3.9
    // build 9.
    const auto fields = [](const FileVersion &v) { return std::tie(v.major, v.minor, v.release, v.build); };
    return fields(server) > fields(*running) ? 1 : 2;
}

int UpdateAvailable(const QString &text)
{
    return UpdateAvailable(text, GetThisFileVersion(QCoreApplication::applicationFilePath()));
}

bool IsUSBStickVexa(const QString &path)
{
    if (path.size() < 2)
        return false;
    QString root = path;
    // A bare drive such as "E:" gets its slash here. A single "/" was already refused above for
    // being too short.
    if (root.size() == 2)
        root += u'/';
    if (!root.endsWith(u'/'))
        root += u'/';
    const auto isFile = [&root](const char *name) { return QFileInfo(root + QLatin1String(name)).isFile(); };
    return (isFile("Start-Vexa.sh") || isFile("Run.exe")) && isFile("Extra/Vexa.ico");
}

QString RepairPageAddress(const FormVexaState &state)
{
    return state.lblUpdate.Caption + QStringLiteral("update/VexaUpdateAndRepair.html");
}

void CheckForUpdates(FormVexaState &state, Services &services, bool fromTimer,
                     const std::function<void()> &offerUpdate, const QString &executable)
{
    const bool portable = RemovableDevice == 1;
    // A portable copy that does not run from its stick stops here silently, before any download.
    if (portable && !services.Online->IsUSBStickVexa(platform::VolumeRoot(executable)))
        return;
    const QString local = PadDocCaption + QStringLiteral("version.html");
    bool fetched = false;
    try {
        fetched = TFormOptionsBase::GetInetFile(state.lblUpdate.Caption + state.VersionHtmlFile, local, true,
                                                SmallFileLimit);
    } catch (const std::exception &) {
        fetched = false;
    }
    // The local file is read only after a successful download, so a leftover from an earlier check
    // is not mistaken for the server's answer.
    const int result = fetched ? UpdateAvailable(GetNewVersionInfo(local)) : 3;
    if (result == 3) {
        Inform("M29", "Could not check for updates. Try again later.");
    } else if (result == 1) {
        if (portable)
            OpenWebPage(services, RepairPageAddress(state));
        else if (offerUpdate)
            offerUpdate();
    } else if (!fromTimer) {
        // fromTimer silences this message only; a failed check is reported either way.
        Inform("M30", "You already have the most recent version.");
    }
}

void SetUpdateState(int updateState)
{
    CurrentUpdateDownload().SetDoUpdate(updateState);
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("DoUpdate"), QString::number(updateState));
}

void AcceptUpdateOffer(FormVexaState &state, Services &services)
{
    // Stored before any window closes, so the request is already on record when the main window
    // starts to close.
    SetUpdateState(UpdateState::InstallRequested);
    if (state.BezigMetVoorkeuren == 1) {
        // The preferences window, when open, is closed ahead of the main window.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("FormOptions") && window->isVisible())
                window->close();
    }
    // The cast gives null when the component is no widget, and then nothing is closed.
    if (auto *main = qobject_cast<QWidget *>(services.MainWindow->Component(QStringLiteral("FormVexa"))))
        main->close();
}

void DeclineUpdateOffer(const FormVexaState &state, Services &services)
{
    const QString page = WebShop0.isEmpty() ? QStringLiteral("https://") + state.WebsitePagina.Caption : WebShop0;
    // Pending events are handled before the browser is asked to open the page.
    QCoreApplication::processEvents();
    OpenWebPage(services, page);
}
