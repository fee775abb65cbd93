/*
 * Makes the desktop open the program's file types with it, for the current user, by writing files
 * under the XDG folders and running the xdg-mime tools. The table kDesktopTypes drives the work:
 * its row order links a box number to a type, and its flags decide what is described, registered
 * or left to the system. Register writes the MIME package, the icons and the launcher first, then
 * sets or drops the defaults, which refer to those files by name. The object holds no more than
 * the program path, so the state of a type is asked from xdg-mime each time. WriteRegistryGoogle
 * uses the same helpers to give KML and KMZ files back to Google Earth.
 */
#include "DesktopFileTypes.h"

#include "ProgramIcons.h"

#include "DeviceWording.h"
#include "Dialogs.h"
#include "Language.h"
#include "SafeFile.h"
#include "Settings.h"
#include "Shell.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <iterator>
#include <memory>
#include <vector>

namespace {

// A type the program defines or opens.
struct DesktopFileType
{
    // With its dot: MimePackageText puts "*" before it to form the glob, and a failure message
    // shows it as it stands.
    const char *extension;
    const char *mimeType;
    const char *textKey; // in section Strings
    const char *englishText;
    // A theme icon name without folder or ending. In a row with "defined" set it has to match a
    // PNG that WriteThemeIcons saves, or the type has no picture.
    const char *icon;
    bool own;     // the program's own files: always registered
    bool defined; // defined by the package "vexa.xml" (else by the system)
    bool garmin;  // described in the Garmin wording
};

// The own types first, then the four boxes in their order.
const DesktopFileType kDesktopTypes[] = {
    {".vxr", "application/x-vexa-route", "S1", "TomTom Itinerary File", "vexa", true, true, false},
    {".vxp", "application/x-vexa-poi", "S37", "TomTom Points Of Interest", "vexa-poi", true, true, false},
    {".itn", "application/x-tomtom-itinerary", "S1", "TomTom Itinerary File", "vexa", false, true, false},
    {".ov2", "application/x-tomtom-poi", "S37", "TomTom Points Of Interest", "vexa-poi", false, true, false},
    {".gpx", "application/gpx+xml", "S81", "GPS Exchange File", "vexa", false, false, false},
    {".gpi", "application/x-garmin-poi", "S37", "TomTom Points Of Interest", "vexa-gpi", false, true, true},
};
// The number of own rows at the head of the table. Box b is row b + 2, so box 1 is row 3, ".ov2".
// Adding an own type means raising this number, and OwnFileTypes names its two rows one by one.
constexpr int kOwnDesktopTypes = 2;

// Finds the row of a MIME type by its exact text. It returns a reference, so an unknown type has
// to give some row, and the first one serves. Register passes types it took from the table itself.
const DesktopFileType &TypeOf(const QString &mimeType)
{
    for (const DesktopFileType &type : kDesktopTypes)
        if (mimeType == QLatin1String(type.mimeType))
            return type;
    return kDesktopTypes[0];
}

// How long an outside command may take.
int CommandBoundMs()
{
    // The setting is in seconds and the result in milliseconds: 30 gives 30000. A zero or negative
    // setting counts as one second, so a wait can't become endless, as -1 would mean to QProcess.
    return qMax(1, GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("DesktopCommandSeconds"), 30)) * 1000;
}

// The same text key can serve an own and a foreign type: "S1" describes both ".vxr" and ".itn".
// For the own one OwnTypeDescription changes "TomTom Itinerary File" into "Vexa Itinerary File",
// while the ".itn" row keeps the text. The own flag is tested before the Garmin one.
QString TypeDescription(const DesktopFileType &type)
{
    const QString text = GetText("Strings", type.textKey, type.englishText);
    if (type.own)
        return OwnTypeDescription(text);
    return type.garmin ? Text2GarminForce(text) : text;
}

// Reads the variable at each call. A relative path counts as not set, as the XDG rules demand, and
// so does an empty one. cleanPath removes a final "/", which lets callers append "/applications"
// and the like; the fallback must therefore begin with "/".
QString XdgFolder(const char *variable, const char *fallback)
{
    const QString folder = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(folder))
        return QDir::cleanPath(folder);
    return QDir::homePath() + QLatin1String(fallback);
}

QString UserApplicationsFolder()
{
    return XdgDataHome() + QStringLiteral("/applications");
}

// The file in which the user's own default programs are kept. DropDefaultLauncher edits it
// directly, since xdg-mime can set a default but has no command to remove one.
QString MimeAppsFile()
{
    return XdgConfigHome() + QStringLiteral("/mimeapps.list");
}

// The desktop starts what the launchers and types there name: their folders
// are the user's alone.
bool WriteUserFile(const QString &path, const QByteArray &bytes, QString *why)
{
    // Under a new account neither "applications" nor "mime/packages" need exist yet, and the write
    // below can't create its folder by itself.
    platform::MakeFolder(QFileInfo(path).absolutePath(), platform::NewFile::Private);
    return platform::WriteFileAtomically(path, bytes, why);
}

// Icons of the hicolor theme: the program's under apps, the types' under
// mimetypes.
bool WriteThemeIcons(QString *why)
{
    const QString theme = XdgDataHome() + QStringLiteral("/icons/hicolor/");
    // Both %1 marks take the same number, so 48 gives the folder "48x48/".
    for (const int size : {16, 32, 48, 128}) {
        const QString folder = theme + QStringLiteral("%1x%1/").arg(size);
        const QString apps = folder + QStringLiteral("apps/"), types = folder + QStringLiteral("mimetypes/");
        // The chain stops at the first step that fails, so both folders exist before an icon is
        // saved into them. The reason then names the folder of that size, not the single icon, and
        // the larger sizes are not tried.
        if (!platform::MakeFolder(apps, platform::NewFile::Private) ||
            !platform::MakeFolder(types, platform::NewFile::Private) ||
            !ProgramIcon(size).save(apps + QStringLiteral("vexa.png")) ||
            !FileTypeIcon(QStringLiteral("vexa-poi"), size).save(types + QStringLiteral("vexa-poi.png")) ||
            !FileTypeIcon(QStringLiteral("vexa-gpi"), size).save(types + QStringLiteral("vexa-gpi.png"))) {
            *why = folder;
            return false;
        }
    }
    return true;
}

// An escaped text value of a desktop entry.
QString DesktopValue(QString value)
{
    // The backslash has to come first. Done last, it would also double the backslashes the other
    // lines add, and a line break would end up as "\\\\n" instead of "\\n".
    value.replace(u'\\', QLatin1String("\\\\"));
    value.replace(u'\n', QLatin1String("\\n"));
    value.replace(u'\r', QLatin1String("\\r"));
    value.replace(u'\t', QLatin1String("\\t"));
    return value;
}

// The desktop entry's "[Desktop Entry]" key, unescaped; empty when missing.
QString DesktopEntryKey(const QByteArray &entry, const QString &key)
{
    // Other groups of a launcher, such as "[Desktop Action ...]", can have an Exec key of their
    // own, so keys count while the main group is open and not elsewhere.
    bool inGroup = false;
    for (const QByteArray &raw : entry.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // The whole key must match, so a translated "Name[de]" isn't taken for "Name". The first
        // match ends the search.
        if (equals > 0 && line.left(equals).trimmed() == key) {
            QString value;
            const QString text = line.mid(equals + 1).trimmed();
            for (qsizetype i = 0; i < text.size(); ++i) {
                // A pair is consumed in one step, so a doubled backslash yields one and its second
                // half can't start a new escape. A lone backslash at the very end has no partner
                // and stays.
                if (text[i] == u'\\' && i + 1 < text.size()) {
                    const QChar next = text[++i];
                    value += next == u's' ? QChar(u' ') : next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t')
                                                                        : next;
                } else {
                    value += text[i];
                }
            }
            return value;
        }
    }
    return {};
}

// The canonical path of a program named in a launcher or by the user.
QString CanonicalProgram(const QString &program)
{
    if (program.isEmpty())
        return {};
    // A bare name is looked up on PATH, and links are resolved, so a link in /usr/bin and the file
    // it leads to compare as equal. canonicalFilePath is empty for a file that doesn't exist,
    // hence an empty result also means that the program isn't there.
    const QString path = QDir::isAbsolutePath(program) ? program : QStandardPaths::findExecutable(program);
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// The launcher (file name) that starts the program, from the user's
// applications folder first, then the system's.
QString LauncherOf(const QString &program)
{
    // The empty case must leave here: a launcher without a usable Exec also yields an empty path
    // below and would otherwise count as a match.
    const QString wanted = CanonicalProgram(program);
    if (wanted.isEmpty())
        return {};
    QStringList folders{UserApplicationsFolder()};
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // The default the XDG rules give for an unset or empty variable.
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/applications");
    for (const QString &folder : std::as_const(folders)) {
        // Sorted by name, so the same launcher is found each time when several start the program.
        // Subfolders are not searched.
        const QFileInfoList entries = QDir(folder).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QFileInfo &entry : entries) {
            // A launcher that can't be read, or isn't read under the limit of 256 KB, is passed
            // over and the search goes on.
            QByteArray bytes;
            // Launchers may be links (to a package's own copy).
            if (platform::ReadSmallFile(entry.canonicalFilePath(), 256 * 1024, &bytes) != platform::ReadResult::Read)
                continue;
            // Both sides are canonical paths. A launcher that starts its program through a wrapper
            // such as "env" compares by the wrapper and isn't found. The bare file name is
            // returned, because that is what xdg-mime takes.
            if (CanonicalProgram(DesktopEntryProgram(bytes)) == wanted)
                return entry.fileName();
        }
    }
    return {};
}

// The default launchers of the types, asked all at once (xdg-mime takes a
// while for each); empty where there is none or the question failed.
QStringList DefaultLaunchersOf(const QStringList &types)
{
    // One place per type from the start, so answer i belongs to type i even when some queries
    // fail; those places stay empty.
    QStringList answers(types.size());
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program.isEmpty())
        return answers;
    // A QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> queries;
    for (const QString &type : types) {
        queries.push_back(std::make_unique<QProcess>());
        queries.back()->setStandardInputFile(QProcess::nullDevice());
        queries.back()->start(program, {QStringLiteral("query"), QStringLiteral("default"), type});
    }
    // One deadline for the whole batch: with 30 seconds and four types the waits share those 30
    // seconds instead of having 30 each.
    const QDeadlineTimer deadline(CommandBoundMs());
    for (size_t i = 0; i < queries.size(); ++i) {
        QProcess &query = *queries[i];
        // Once the deadline has passed the remaining time is 0. Raised to 1 ms, it still lets a
        // query that has ended meanwhile hand over its answer.
        if (query.waitForFinished(int(qMax<qint64>(1, deadline.remainingTime()))) &&
            query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0) {
            answers[qsizetype(i)] = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
        } else {
            // Killing does nothing to a query that already ended with an error. The short wait
            // afterwards collects the process before its object is destroyed.
            query.kill();
            query.waitForFinished(5000);
        }
    }
    return answers;
}

// The launcher is given by file name, so it must already lie in one of the applications folders;
// Register and WriteRegistryGoogle write theirs beforehand. The reason is set on failure and left
// alone otherwise.
bool MakeDefaultLauncher(const QString &launcher, const QString &mimeType, QString *why)
{
    const DesktopCommandResult result =
        RunDesktopCommand(QStringLiteral("xdg-mime"), {QStringLiteral("default"), launcher, mimeType});
    if (!result.ok)
        *why = result.why;
    return result.ok;
}

// Takes the launcher back as the type's default.
bool DropDefaultLauncher(const QString &mimeType, QString *why)
{
    QByteArray bytes;
    // Without the file no default is set in it, so there is nothing to take back and that counts
    // as success. Another read failure must not: going on with empty bytes would hide it.
    const platform::ReadResult read = platform::ReadWholeFile(MimeAppsFile(), &bytes);
    if (read == platform::ReadResult::Missing)
        return true;
    if (read != platform::ReadResult::Read) {
        *why = MimeAppsFile();
        return false;
    }
    // Unchanged bytes mean that the launcher wasn't listed, and the file is then not rewritten.
    const QByteArray changed = WithoutDefault(bytes, mimeType, kLauncherName);
    return changed == bytes || platform::WriteFileAtomically(MimeAppsFile(), changed, why);
}

} // namespace

// Blocks the caller until the command ends or its time is up. ok starts as false and is set after
// a finished run, so each early return is a failure with its own reason: not installed, not
// started, or not finished in time.
DesktopCommandResult RunDesktopCommand(const QString &program, const QStringList &arguments)
{
    DesktopCommandResult result;
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        result.why = GetText(QStringLiteral("FormOptions"), QStringLiteral("CommandMissing"),
                             QStringLiteral("The program %s is not installed."))
                         .replace(QStringLiteral("%s"), program);
        return result;
    }
    const int ms = CommandBoundMs();
    QProcess process;
    // A command that asks a question gets end of file at once instead of waiting for input until
    // the time is up.
    process.setStandardInputFile(QProcess::nullDevice());
    // The arguments go as a list and no shell sees them, so a path with blanks or quotes arrives
    // unchanged.
    process.start(path, arguments);
    if (!process.waitForStarted(ms)) {
        result.why = program + QStringLiteral(": ") + process.errorString();
        return result;
    }
    if (!process.waitForFinished(ms)) {
        // kill only asks for the end; the wait lets the process go before the local QProcess is
        // destroyed, and is itself limited to five seconds.
        process.kill();
        process.waitForFinished(5000);
        result.why = GetText(QStringLiteral("FormOptions"), QStringLiteral("CommandTimeOut"),
                             QStringLiteral("The program %s did not finish in time."))
                         .replace(QStringLiteral("%s"), program);
        return result;
    }
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    // Both tests are needed, because the exit code has no meaning after a crash. The output above
    // is kept even when the command failed.
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.ok) {
        // The command's own words, cut to 300 characters to fit a message box. If it said nothing,
        // the reason is its name with the code, such as "xdg-mime: exit code 4".
        const QString error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed().left(300);
        result.why = program + QStringLiteral(": ") +
                     (error.isEmpty() ? QStringLiteral("exit code %1").arg(process.exitCode()) : error);
    }
    return result;
}

QString XdgDataHome()
{
    return XdgFolder("XDG_DATA_HOME", "/.local/share");
}

QString XdgConfigHome()
{
    return XdgFolder("XDG_CONFIG_HOME", "/.config");
}

// Box 2 is row 2 + 2 = 4, ".gpx". A number outside 0 to 3 gives an empty text instead of reading
// past the table.
QString FileTypeOfBox(int box)
{
    return box >= 0 && box < 4 ? QLatin1String(kDesktopTypes[kOwnDesktopTypes + box].mimeType) : QString();
}

QStringList OwnFileTypes()
{
    return {QLatin1String(kDesktopTypes[0].mimeType), QLatin1String(kDesktopTypes[1].mimeType)};
}

QString OwnTypeDescription(const QString &text)
{
    QString description = text;
    const qsizetype at = description.indexOf(QLatin1String("tomtom"), 0, Qt::CaseInsensitive);
    // The 6 is the length of "tomtom". A text without that word comes back unchanged, and a second
    // occurrence stays.
    if (at >= 0)
        description.replace(at, 6, QStringLiteral("Vexa"));
    return description;
}

QByteArray MimePackageText()
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const DesktopFileType &type : kDesktopTypes) {
        // ".gpx" is left out here: its type comes from the system's own MIME database, and the
        // launcher merely names it.
        if (!type.defined)
            continue;
        text += QStringLiteral("  <mime-type type=\"%1\">\n").arg(QLatin1String(type.mimeType));
        // The description is translated text and may hold "&" or "<", which would make the XML
        // invalid and the package unusable.
        text += QStringLiteral("    <comment>%1</comment>\n").arg(TypeDescription(type).toHtmlEscaped());
        text += QStringLiteral("    <icon name=\"%1\"/>\n").arg(QLatin1String(type.icon));
        text += QStringLiteral("    <glob pattern=\"*%1\"/>\n").arg(QLatin1String(type.extension));
        text += QLatin1String("  </mime-type>\n");
    }
    text += QLatin1String("</mime-info>\n");
    return text.toUtf8();
}

// The text depends on the active language through its Comment line. The types are written in the
// order given.
QByteArray LauncherText(const QString &program, const QStringList &mimeTypes)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Vexa\n");
    text += QStringLiteral("Comment=") +
            DesktopValue(GetText(QStringLiteral("Strings"), QStringLiteral("S_Launcher"),
                               QStringLiteral("Plan and edit routes and POI files"))) +
            u'\n';
    // The string escaping goes over the finished Exec value, and DesktopEntryProgram takes the two
    // layers off in reverse order. "%f" is added last, outside any quoting, so that the desktop
    // still replaces it with the opened file.
    text += QStringLiteral("Exec=") + DesktopValue(platform::DesktopExecValue(program, {})) + QStringLiteral(" %f\n");
    // The icon goes by its theme name, which finds the "vexa.png" that WriteThemeIcons puts under
    // apps.
    text += QStringLiteral("Icon=vexa\nTerminal=false\nCategories=Utility;\n");
    text += QStringLiteral("MimeType=") + mimeTypes.join(u';') + QStringLiteral(";\n");
    return text.toUtf8();
}

QString DesktopEntryProgram(const QByteArray &entry)
{
    // DesktopEntryKey has already undone the string escapes, so what is left here is the quoting
    // of the Exec value.
    const QString exec = DesktopEntryKey(entry, QStringLiteral("Exec")).trimmed();
    if (exec.isEmpty())
        return {};
    QString program;
    // Inside quotes a blank belongs to the path: "/opt/my app/vexa" followed by %f gives /opt/my
    // app/vexa. A backslash makes the next character literal, so an escaped quote doesn't end the
    // path.
    if (exec.startsWith(u'"')) {
        for (qsizetype i = 1; i < exec.size(); ++i) {
            if (exec[i] == u'\\' && i + 1 < exec.size())
                program += exec[++i];
            else if (exec[i] == u'"')
                return program;
            else
                program += exec[i];
        }
        // Half a path could name some other program, so an unfinished quote gives nothing.
        return {}; // no closing quote
    }
    return exec.section(u' ', 0, 0);
}

QByteArray WithoutDefault(const QByteArray &mimeApps, const QString &mimeType, const QString &launcher)
{
    const QList<QByteArray> lines = mimeApps.split('\n');
    QList<QByteArray> kept;
    bool inDefaults = false, changed = false;
    // With the "=" included, a type that merely begins with the same text isn't hit:
    // "application/gpx=" doesn't match a line for "application/gpx+xml".
    const QByteArray prefix = mimeType.toUtf8() + '=';
    for (const QByteArray &line : lines) {
        const QByteArray trimmed = line.trimmed();
        // Each group header sets the flag anew. Lists under other headers, such as "[Added
        // Associations]", stay as they are, so the program remains on offer there.
        if (trimmed.startsWith('['))
            inDefaults = trimmed == "[Default Applications]";
        if (inDefaults && trimmed.startsWith(prefix)) {
            QList<QByteArray> programs;
            for (const QByteArray &program : trimmed.mid(prefix.size()).split(';'))
                if (!program.trimmed().isEmpty())
                    programs.append(program.trimmed());
            // With "vexa.desktop;other.desktop;" as the value, "other.desktop;" remains and
            // becomes the default. If the launcher stood alone, the whole line goes, since an
            // empty list would name no program.
            if (programs.removeAll(launcher.toUtf8()) > 0) {
                changed = true;
                if (!programs.isEmpty())
                    kept.append(prefix + programs.join(';') + ';');
                continue;
            }
        }
        kept.append(line);
    }
    return changed ? kept.join('\n') : mimeApps;
}

DesktopFileTypes::DesktopFileTypes(QString program) : program_(std::move(program)) {}

// Tests for xdg-mime alone. A missing update-mime-database comes to light in Register, as a
// failure told to the user.
bool DesktopFileTypes::Available() const
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty();
}

// Gives four values in box order. A type without a default, or whose query failed, has an empty
// answer and so counts as not registered.
QList<bool> DesktopFileTypes::Registered() const
{
    QStringList types;
    for (int box = 0; box < 4; ++box)
        types << FileTypeOfBox(box);
    QList<bool> registered;
    for (const QString &launcher : DefaultLaunchersOf(types))
        registered.append(launcher == kLauncherName);
    return registered;
}

bool DesktopFileTypes::Register(const QList<bool> &boxes)
{
    // The first failure is kept and later ones don't overwrite it, so the message names the step
    // where the trouble began.
    QString failedType, why;
    const auto failed = [&](const DesktopFileType &type, const QString &reason) {
        if (failedType.isEmpty()) {
            failedType = QLatin1String(type.extension);
            why = reason;
        }
    };
    // Which types the launcher opens; of the others, those it is the
    // default of now (asked before anything changes).
    QStringList opened, others;
    // For the own rows the index is -2 or -1, but their flag decides before it is used.
    // QList::value gives false past the end, so a short list counts as unchecked. Boxes {true,
    // false, false, true} open .vxr, .vxp, .itn and .gpi, and leave .ov2 and .gpx in others.
    for (int i = 0; i < int(std::size(kDesktopTypes)); ++i) {
        const DesktopFileType &type = kDesktopTypes[i];
        (type.own || boxes.value(i - kOwnDesktopTypes) ? opened : others) << QLatin1String(type.mimeType);
    }
    // Unchecked types that now belong to this launcher. One with another default, or with no
    // answer, isn't touched.
    QStringList takenBack;
    const QStringList defaults = DefaultLaunchersOf(others);
    for (qsizetype i = 0; i < others.size(); ++i)
        if (defaults[i] == kLauncherName)
            takenBack << others[i];

    QString reason;
    const QString mime = XdgDataHome() + QStringLiteral("/mime");
    // The icons are tried after the package has been written. Steps that concern all types at once
    // report under the first row, so the message then names ".vxr".
    if (!WriteUserFile(mime + QStringLiteral("/packages/vexa.xml"), MimePackageText(), &reason) ||
        !WriteThemeIcons(&reason))
        failed(kDesktopTypes[0], reason);
    // Takes the folder above "packages" and rebuilds the database from it. It runs before the
    // defaults are set, so the types are known to the desktop by then.
    const DesktopCommandResult database = RunDesktopCommand(QStringLiteral("update-mime-database"), {mime});
    if (!database.ok)
        failed(kDesktopTypes[0], database.why);
    // The launcher must be in place before xdg-mime is told its name further down.
    if (!WriteUserFile(UserApplicationsFolder() + u'/' + kLauncherName, LauncherText(program_, opened), &reason))
        failed(kDesktopTypes[0], reason);
    // The launchers' cache; desktops without it read the launchers themselves.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty())
        RunDesktopCommand(QStringLiteral("update-desktop-database"), {UserApplicationsFolder()});

    // A type that fails doesn't stop the others; each one is a command of its own.
    for (int i = 0; i < int(std::size(kDesktopTypes)); ++i) {
        const DesktopFileType &type = kDesktopTypes[i];
        if (opened.contains(QLatin1String(type.mimeType)) &&
            !MakeDefaultLauncher(kLauncherName, QLatin1String(type.mimeType), &reason))
            failed(type, reason);
    }
    // The list holds MIME types, and TypeOf brings back the row whose extension the message needs.
    for (const QString &type : std::as_const(takenBack))
        if (!DropDefaultLauncher(type, &reason))
            failed(TypeOf(type), reason);

    if (failedType.isEmpty())
        return true;
    // The type goes in before the reason, so a "%s" that happens to stand in the reason isn't
    // replaced.
    myMessageBox(GetText(QStringLiteral("FormOptions"), QStringLiteral("FileTypeFailed"),
                         QStringLiteral("The file type %s could not be registered:__%r"))
                     .replace(QStringLiteral("%s"), failedType)
                     .replace(QStringLiteral("%r"), why),
                 MsgBox::Ok | MsgBox::IconWarning);
    return false;
}

QStringList GoogleEarthTypes()
{
    return {QStringLiteral("application/vnd.google-earth.kml+xml"),
            QStringLiteral("application/vnd.google-earth.kmz")};
}

bool WriteRegistryGoogle(const QString &earthProgram)
{
    // A program that can't be found ends the repair before a launcher is written or a default
    // changed.
    if (CanonicalProgram(earthProgram).isEmpty())
        return false;
    QString launcher = LauncherOf(earthProgram);
    if (launcher.isEmpty()) {
        // The installation lost its own launcher: the user gets one.
        launcher = QStringLiteral("vexa-googleearth.desktop");
        QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Google Earth\n");
        // NoDisplay keeps this launcher out of the menus, while the desktop can still open files
        // with it.
        text += QStringLiteral("Exec=") + DesktopValue(platform::DesktopExecValue(earthProgram, {})) +
                QStringLiteral(" %f\nTerminal=false\nNoDisplay=true\n");
        text += QStringLiteral("MimeType=") + GoogleEarthTypes().join(u';') + QStringLiteral(";\n");
        QString why;
        if (!WriteUserFile(UserApplicationsFolder() + u'/' + launcher, text.toUtf8(), &why))
            return false;
    }
    QString why;
    // Stops at the first failure, so KML may already be set when KMZ fails. The reason isn't
    // passed on; the caller learns true or false.
    for (const QString &type : GoogleEarthTypes())
        if (!MakeDefaultLauncher(launcher, type, &why))
            return false;
    return true;
}
