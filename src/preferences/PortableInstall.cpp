/*
 * Copies the running program, its data files and its shared files into a new folder on a removable
 * drive and leaves a start script and an icon at the drive's root. Free functions judge the drive,
 * pick the folder name, build the script and filter the settings; PortableInstallation lists the
 * files and copies them. Install runs the steps in order, and after the target folder exists a
 * failure is counted, not fatal. The count of failures and the progress live in the object and
 * start afresh with each Install. While the arrows are copied, the user's own colour settings are
 * changed for a moment and then put back.
 */
#include "PortableInstall.h"

#include "ProgramIcons.h"

#include "IniFiles.h"
#include "Registry.h"
#include "SafeFile.h"
#include "Services.h"
#include "Settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <cmath>

namespace {

const QString kPortableSettingsKey = QStringLiteral("Software\\Vexa");

// Files of the data folder that never leave the computer: the overlay list
// of the computer's own POI files, logins and passwords of older forms, and
// the running program's backup of its open documents with its companion
// files (a copy that found them would offer, at its first start, to reopen
// this computer's documents).
bool StaysBehind(const QString &name)
{
    // Vexa.ini is held back so that the copy's settings file is written by TransferAllVexaRegKeys
    // alone, with paths and secrets filtered out.
    static const QStringList names = {QStringLiteral("DPPois.vxa"), QStringLiteral("login.vxa"),
                                      QStringLiteral("TTNC.vxa"), QStringLiteral("Vexa.ini"),
                                      QStringLiteral("VEXA_RESTORE_.VXA")};
    // The listed names must match whole, while "XRESX_" is a prefix: "xresx_1.vxa" stays behind
    // too.
    return names.contains(name, Qt::CaseInsensitive) || name.startsWith(QLatin1String("XRESX_"), Qt::CaseInsensitive);
}

// The ordinary files (no links) directly in the folder, by name.
QStringList PlainFilesIn(const QString &folder)
{
    QStringList files;
    // Hidden has to be asked for, or names that start with a dot would be missing. The sorting
    // gives the same copying order on every run.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &entry : entries)
        files << entry.absoluteFilePath();
    return files;
}

// Walks the path one part at a time and compares names without case, since the system itself may
// tell "Start.exe" from "START.EXE" on the mounted volume.
bool ExistsOnStick(const QString &root, const QString &relative)
{
    QString folder = root;
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const auto found = std::find_if(names.cbegin(), names.cend(), [&](const QString &name) {
            return name.compare(parts[i], Qt::CaseInsensitive) == 0;
        });
        if (found == names.cend())
            return false;
        // Goes on with the spelling found on the drive, not the one asked for: "system/apps" may
        // lead through "System/Apps", and the next listing needs the real name.
        folder = QDir(folder).filePath(*found);
    }
    return true;
}

// A shell word that stays one word whatever it holds.
QString ScriptWord(QString text)
{
    // Within single quotes the shell takes everything literally except the quote itself, so each
    // one closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    text.replace(u'\'', QLatin1String("'\\''"));
    return u'\'' + text + u'\'';
}

} // namespace

StorageProvider::~StorageProvider() = default;

// Counts the bytes this user may fill, which can be fewer than the volume has free. The -1 for an
// unknown volume makes EnoughSpace refuse it.
qint64 StorageProvider::FreeBytes(const QString &path)
{
    const QStorageInfo volume(path);
    return volume.isValid() ? volume.bytesAvailable() : -1;
}

QString DriveOfLine(const QString &line)
{
    // The last " (" is taken so that a mount point with brackets of its own survives: "/media/a
    // (b) (STICK)" gives "/media/a (b)". A line without a label comes back whole.
    const qsizetype open = line.lastIndexOf(QLatin1String(" ("));
    return open > 0 && line.endsWith(u')') ? line.left(open) : line;
}

StickPlatform PlatformOfDrive(const QString &root)
{
    // U3 needs all three files and is tested first, so a stick that carries both platforms counts
    // as U3.
    if (ExistsOnStick(root, QStringLiteral("launchu3.exe")) &&
        ExistsOnStick(root, QStringLiteral("system/apps/lpdb.xml")) &&
        ExistsOnStick(root, QStringLiteral("system/apps/lpgdb.xml")))
        return StickPlatform::U3;
    if ((ExistsOnStick(root, QStringLiteral("StartPortableApps.exe")) ||
         ExistsOnStick(root, QStringLiteral("Start.exe"))) &&
        ExistsOnStick(root, QStringLiteral("PortableApps")))
        return StickPlatform::PortableApps;
    return StickPlatform::None;
}

bool EnoughSpace(qint64 freeBytes)
{
    // Rounding lets slightly less than 250 MiB pass: 261619712 bytes are 249.5 MiB and round up to
    // 250, one byte less rounds to 249 and fails. The test for a negative number catches the
    // unknown size.
    return freeBytes >= 0 && std::llround(double(freeBytes) / 1048576.0) >= 250;
}

QString PortableTargetFolder(const QString &root)
{
    const QDir volume(root);
    QString name = QStringLiteral("Vexa");
    // A plain file of that name also counts as taken. With "Vexa" and "Vexa_1" present the result
    // is "Vexa_2/". Nothing is created here, so the name is only free until something else takes
    // it.
    for (int n = 1; volume.exists(name); ++n)
        name = QStringLiteral("Vexa_%1").arg(n);
    return volume.filePath(name) + u'/';
}

QByteArray StartScriptText(const QString &folderName, const QString &programName)
{
    QString text = QStringLiteral(
        "#!/bin/sh\n"
        "# Starts the copy of Vexa on this drive: sh Start-Vexa.sh\n"
        "# Drives of Windows' kind give no file the right to run, so the program is\n"
        "# started through the system's dynamic loader.\n"
        "here=$(cd \"$(dirname \"$0\")\" && pwd) || exit 1\n"
        "cd \"$here\"/%1 || exit 1\n"
        "loader=/lib64/ld-linux-x86-64.so.2\n"
        "if [ ! -e \"$loader\" ]; then\n"
        "  for candidate in /lib/ld-linux*.so.* /lib/*/ld-linux*.so.*; do\n"
        "    if [ -e \"$candidate\" ]; then loader=$candidate; break; fi\n"
        "  done\n"
        "fi\n"
        "for engine in /usr/lib/qt6/libexec/QtWebEngineProcess /usr/lib/*/qt6/libexec/QtWebEngineProcess; do\n"
        "  if [ -x \"$engine\" ]; then\n"
        "    QTWEBENGINE_PROCESS_PATH=$engine\n"
        "    export QTWEBENGINE_PROCESS_PATH\n"
        "    break\n"
        "  fi\n"
        "done\n"
        "exec \"$loader\" \"$PWD\"/%2 \"$@\"\n");
    // Both words are put in by one call, which leaves a "%2" inside the folder name untouched; two
    // calls in a row would replace it. ScriptWord keeps blanks and quotes in the names from
    // splitting the commands.
    return text.arg(ScriptWord(folderName), ScriptWord(programName)).toUtf8();
}

bool TransferableSetting(const QString &key, const QString &value)
{
    // Looked for anywhere in the key and without regard to case, so "UserPassword" is held back;
    // only "mdig" must be the whole key.
    static const QRegularExpression secret(QStringLiteral("pass(word|wd)|pwd|secret|token|apikey|credential|^mdig$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // A path: a "\" anywhere, or a word that starts with "/" or "~/".
    static const QRegularExpression path(QStringLiteral("(^|[\\s;,|=\"'*])(/|~/)"));
    // The key is tested for secrets and the value for paths. "#0000ff" and "1/2" pass, since a
    // slash in the middle of a word is no path, but "a;/home" is held back because a word starts
    // with the slash.
    return !key.contains(secret) && !value.contains(u'\\') && !value.contains(path);
}

int TransferAllVexaRegKeys(const QString &settingsFile)
{
    platform::Registry &registry = platform::Registry::CurrentUser();
    int failed = 0;
    for (const QString &group : registry.SubKeyNames(kPortableSettingsKey)) {
        const QString key = kPortableSettingsKey + u'\\' + group;
        for (const QString &name : registry.ValueNames(key)) {
            const std::optional<platform::Registry::Value> value = registry.QueryValue(key, name);
            // A value that can't be read, or that is not text, is skipped and not counted as a
            // failure.
            if (!value || (value->type != platform::Registry::RegSz && value->type != platform::Registry::RegExpandSz))
                continue;
            const QString text = platform::Registry::TextOf(value->data);
            // The filter runs first, so a withheld setting is neither written nor counted. A
            // failed write does not stop the loop.
            if (TransferableSetting(name, text) && !WriteMyPrivateProfileStringUTF8(group, name, text, settingsFile))
                ++failed;
        }
    }
    return failed;
}

bool IsSystemInstalled(const QString &program)
{
    // Links are resolved first, so a link elsewhere to a program below /usr counts as installed. A
    // missing file gives an empty path and thus false. The closing slash in each prefix keeps a
    // folder such as "/usrdata" out.
    const QString path = QFileInfo(program).canonicalFilePath();
    return path.startsWith(QLatin1String("/usr/")) || path.startsWith(QLatin1String("/bin/")) ||
           path.startsWith(QLatin1String("/sbin/"));
}

PortableInstallation::PortableInstallation(Services &services, PortableSources sources)
    : services_(services), sources_(std::move(sources))
{
    // A program reached through a link is copied as the file itself.
    const QString program = QFileInfo(sources_.program).canonicalFilePath();
    // When the path can't be resolved the given one is kept, and the copy then reports the
    // failure. Resolving matters because Copy refuses links and ProgramFiles looks for neighbours
    // in the real file's folder.
    if (!program.isEmpty())
        sources_.program = program;
}

// Reads the folder anew on each call, so ProgressTotal and Install can see different lists if
// files change in between.
QStringList PortableInstallation::DataFiles() const
{
    QStringList files;
    for (const QString &file : PlainFilesIn(sources_.dataFolder))
        if (!StaysBehind(QFileInfo(file).fileName()))
            files << file;
    return files;
}

QStringList PortableInstallation::ProgramFiles() const
{
    // The program and the programs beside it.
    QStringList files{QFileInfo(sources_.program).absoluteFilePath()};
    // The program itself is already in the list, whether executable or not; its neighbours need
    // the exec right.
    for (const QString &file : PlainFilesIn(QFileInfo(sources_.program).absolutePath()))
        if (!files.contains(file) && QFileInfo(file).isExecutable())
            files << file;
    return files;
}

QStringList PortableInstallation::SharedFiles() const
{
    QStringList files;
    if (sources_.sharedFolder.isEmpty())
        return files;
    // Goes into subfolders but not through links to folders, so nothing from outside the shared
    // folder is drawn in.
    QDirIterator it(sources_.sharedFolder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

int PortableInstallation::ProgressTotal() const
{
    // CopyArrows also advances the count, although its files are in none of the three lists, so
    // the count can pass their sum.
    return int(DataFiles().size() + ProgramFiles().size() + SharedFiles().size()) + 80;
}

void PortableInstallation::Step()
{
    ++done_;
    // The callback may be unset, and calling an empty one would throw. It runs in the middle of
    // Install, so it must not start another Install on the same object, which would reset the
    // count and the result.
    if (progress)
        progress(done_);
}

void PortableInstallation::Failed(const QString &path)
{
    // Keeps the first path only; later failures just raise the number.
    if (result_.failed++ == 0)
        result_.firstFailure = path;
}

void PortableInstallation::Copy(const QString &from, const QString &to, bool program)
{
    QFile source(from);
    // The copy is the user's; a link on the stick where it goes is replaced.
    platform::ReplacingFile target(to, platform::NewFile::Document, platform::LinkAtTarget::Replace);
    // Each step runs only if the ones before it succeeded: the target is not opened unless its
    // folder exists and the source is a readable file and no link.
    bool copied = platform::MakeFolder(QFileInfo(to).absolutePath(), platform::NewFile::Document) &&
                  !QFileInfo(from).isSymLink() && source.open(QIODevice::ReadOnly) && target.Open() == 0;
    while (copied && !source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        // An empty block before the end of the source means a read error; without this test the
        // loop would never finish. Blocks are at most 1 MiB, so a file of 2.5 MiB takes three
        // rounds.
        copied = !block.isEmpty() && target.Write(block) == 0;
    }
    copied = copied && target.Commit() == 0;
    // Adds the exec rights to those the file has. A refusal is not counted, since a volume may
    // give no exec bit and the start script does without it.
    if (copied && program)
        QFile::setPermissions(to, QFile::permissions(to) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    if (!copied)
        Failed(to);
    // Counts failed files too, so the progress goes on whatever happens.
    Step();
}

void PortableInstallation::CopyArrows(const QString &target)
{
    // The stick gets the arrows in the default colour; the user's own come
    // back afterwards.
    const QString section = QStringLiteral("Options");
    const QString colour = GetMyProfileString(section, QStringLiteral("RouteColor"), QString());
    const QString brightness = GetMyProfileString(section, QStringLiteral("MBrightness"), QString());
    // The default colour must be stored before CreateArrows runs, and the old values are read
    // before that. Nothing may return early from here until they are written back, or the user
    // would be left with the default colour.
    WriteMyProfileString(section, QStringLiteral("RouteColor"), QStringLiteral("#0000ff"));
    WriteMyProfileString(section, QStringLiteral("MBrightness"), QStringLiteral("5"));
    services_.MapPage->CreateArrows();
    for (const QString &file : PlainFilesIn(sources_.dataFolder + QStringLiteral("arrows")))
        if (QFileInfo(file).fileName().startsWith(QLatin1String("dir_"), Qt::CaseInsensitive))
            Copy(file, target + QStringLiteral("arrows/") + QFileInfo(file).fileName());
    WriteMyProfileString(section, QStringLiteral("RouteColor"), colour);
    WriteMyProfileString(section, QStringLiteral("MBrightness"), brightness);
    // Runs a second time because the arrow files in the user's own data folder were just made in
    // the default colour.
    services_.MapPage->CreateArrows();
}

PortableResult PortableInstallation::Install(const QString &root, bool transferSettings)
{
    result_ = {};
    done_ = 0;
    const QString target = PortableTargetFolder(root);
    result_.targetFolder = target;
    // The one failure that ends the installation, as every copy needs this folder.
    if (!platform::MakeFolder(target, platform::NewFile::Document)) {
        Failed(target);
        return result_;
    }
    for (const QString &file : DataFiles())
        Copy(file, target + QFileInfo(file).fileName());
    CopyArrows(target);
    // Comes after the data files on purpose of the result: when the program lies in the data
    // folder it is copied by both loops, and the later copy adds the exec rights.
    for (const QString &file : ProgramFiles())
        Copy(file, target + QFileInfo(file).fileName(), true);
    const QString shared = target + QStringLiteral("share/vexa/");
    // The relative path keeps the subfolders: "img/a.png" in the shared folder goes to
    // "share/vexa/img/a.png".
    for (const QString &file : SharedFiles())
        Copy(file, shared + QDir(sources_.sharedFolder).relativeFilePath(file));
    if (!platform::MakeFolder(target + QStringLiteral("RemovableDevice"), platform::NewFile::Document))
        Failed(target + QStringLiteral("RemovableDevice"));
    // However many settings could not be written, they count as one failure, under the name of the
    // settings file.
    if (transferSettings && TransferAllVexaRegKeys(target + QStringLiteral("Vexa.ini")) > 0)
        Failed(target + QStringLiteral("Vexa.ini"));

    // The marks at the volume's root.
    const QString script = QDir(root).filePath(kStickStartScript);
    result_.startScript = script;
    // The target ends in "/", and fileName() would be empty without cleanPath:
    // "/media/stick/Vexa_1/" gives "Vexa_1".
    const QString folderName = QFileInfo(QDir::cleanPath(target)).fileName();
    // The script's name is fixed, so a second installation on the same drive replaces it, and it
    // then starts the newest folder.
    if (!platform::WriteFileAtomically(script,
                                       StartScriptText(folderName, QFileInfo(sources_.program).fileName()),
                                       platform::NewFile::Document, nullptr, platform::LinkAtTarget::Replace))
        Failed(script);
    // A folder of the icon's that leads off the volume (a link planted there)
    // gets nothing.
    const QString icon = QDir(root).filePath(kStickIcon);
    const QString iconFolder = QFileInfo(icon).absolutePath();
    // Tested before the folder is made, so that nothing is created through a link, and again
    // afterwards, when the whole path exists.
    if (!platform::StaysBelow(root, iconFolder) ||
        !platform::MakeFolder(iconFolder, platform::NewFile::Document) ||
        !platform::StaysBelow(root, iconFolder) || !WriteProgramIconFile(icon))
        Failed(icon);
    return result_;
}
