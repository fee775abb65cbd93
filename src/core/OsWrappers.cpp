#include "OsWrappers.h"

#include "AppGlobals.h"
#include "Extra.h"
#include "HeldFolder.h"
#include "Language.h"
#include "MyProxy.h"
#include "ProgramEnd.h"
#include "SafeFile.h"
#include "Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace {

QString WithSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The executable's name as callers give it: no folder, no ".exe" ending.
QString BareProgramName(QString name)
{
    name = name.trimmed();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

constexpr QDir::Filters EveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

} // namespace

QString SpecialDirectory(int folder)
{
    if (folder == Csidl::Personal && RemovableDevice == 1)
        return PortableDocumentsFolder(platform::VolumeRoot(ExeName()));
    const QString path = platform::ShellFolderPath(folder);
    return path.isEmpty() ? path : WithSlash(path);
}

QString PortableDocumentsFolder(const QString &driveRoot)
{
    const QString folder = WithSlash(driveRoot) + QLatin1String("Documents/");
    platform::MakeFolder(folder, platform::NewFile::Document);
    return folder;
}

namespace {
// The system's dynamic loader started the program ("ld-linux-x86-64.so.2
// /media/stick/Vexa/vexa", as the start script of a drive without exec
// rights does): the process's file is the loader's, the program's path is
// its first argument.
bool StartedByLoader()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().startsWith(QLatin1String("ld-linux")) &&
           QDir::isAbsolutePath(QCoreApplication::arguments().value(0));
}
} // namespace

QString ExeName()
{
    if (StartedByLoader())
        return QDir::cleanPath(QCoreApplication::arguments().value(0));
    return QCoreApplication::applicationFilePath();
}

QStringList ProgramStartCommand()
{
    if (StartedByLoader())
        return {QCoreApplication::applicationFilePath(), ExeName()};
    return {ExeName()};
}

namespace {
const QString kRunFolderPrefix = QStringLiteral("vexa-run-");

// Removed with its content when it goes (at the end of the process too), and
// held while this process lives, so no other start takes it for left over.
std::unique_ptr<platform::HeldFolder> &RunFolder()
{
    static std::unique_ptr<platform::HeldFolder> folder;
    return folder;
}
} // namespace

QString PrivateRunFolder()
{
    std::unique_ptr<platform::HeldFolder> &folder = RunFolder();
    if (!folder || !folder->isValid() || !QFileInfo(folder->path()).isDir()) {
        // The folder is made with mode 0700; the rights are set again so an
        // unusual umask cannot narrow them.
        folder = std::make_unique<platform::HeldFolder>(QDir::tempPath(), kRunFolderPrefix);
        if (!folder->isValid() ||
            !QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            folder.reset();
            return {};
        }
    }
    return folder->path() + u'/';
}

void RemovePrivateRunFolder()
{
    RunFolder().reset();
}

int RemoveLeftRunFolders()
{
    return platform::RemoveFoldersNobodyHolds(QDir::tempPath(), kRunFolderPrefix);
}

QString GetTempFolder()
{
    return WithSlash(ShortToLongFileName(QDir::tempPath()));
}

QString ShortToLongFileName(const QString &path)
{
    if (path.trimmed().isEmpty())
        return {};
    // ".." is resolved on the text, as the shell does, before the path is looked up.
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo::exists(full))
        throw std::runtime_error("Error in retrieving file name!");
    return full;
}

QString GetShortName(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return full.size() > 258 ? QString() : full;
}

QString TijdelijkPadVoorFileListBox(const QString &path)
{
    if (path.size() >= 2 && path.at(1) == u':')
        return path.left(3);
    if (path.startsWith(u'/') && !path.startsWith(QLatin1String("//")))
        return QStringLiteral("/");
    const int vexa = path.indexOf(QLatin1String("/vexa"), 0, Qt::CaseInsensitive);
    return vexa < 0 ? path : path.left(vexa + 1);
}

bool SameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const platform::FileStamp first = platform::StampOf(a);
    const platform::FileStamp second = platform::StampOf(b);
    if (first.exists && second.exists)
        return first.device == second.device && first.inode == second.inode;
    const auto full = [](const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); };
    return full(a).compare(full(b), Qt::CaseInsensitive) == 0;
}

void FindFiles(QStringList *list, const QString &folder, const QString &mask)
{
    const QString dir = WithSlash(folder);
    const QDir listing(dir);
    // "*.*" means every file, also one without a dot in its name.
    const QString filter = mask == QLatin1String("*.*") ? QStringLiteral("*") : mask;
    for (const QString &name :
         listing.entryList({filter}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        list->append(dir + name);
    const QStringList folders = listing.entryList(
        QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : folders)
        if (!name.startsWith(u'.'))
            FindFiles(list, dir + name, mask);
}

bool IsDirectory(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

qint64 MyFileSize(const QString &file)
{
    const QFileInfo info(file);
    return info.exists() && !info.isDir() ? info.size() : 0;
}

bool DeleteFileIfExists(const QString &file)
{
    const QFileInfo info(file);
    if (file.isEmpty() || (!info.exists() && !info.isSymLink()))
        return false;
    return QFile::remove(file);
}

bool DeleteDirectory(const QString &folder, bool withContent)
{
    QString bare = folder;
    while (bare.size() > 1 && bare.endsWith(u'/'))
        bare.chop(1);
    // The folder named may itself be a link: the link goes, what it points
    // at stays as it is.
    if (QFileInfo(bare).isSymLink())
        return QFile::remove(bare);
    const QString dir = WithSlash(folder);
    bool result = true;
    if (withContent) {
        const QFileInfoList entries = QDir(dir).entryInfoList(EveryEntry, QDir::Name);
        for (const QFileInfo &entry : entries) {
            if (!result)
                break;
            if (entry.isDir() && !entry.isSymLink())
                result = DeleteDirectory(entry.filePath(), true);
            else
                result = QFile::remove(entry.filePath());
        }
    }
    return result && QDir().rmdir(dir);
}

void KillDir(const QString &folder)
{
    QString dir = folder;
    if (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    const QFileInfo info(dir);
    if (!info.isDir() || info.isSymLink())
        return;
    const QString full = QDir::cleanPath(info.absoluteFilePath());
    if (full == QLatin1String("/") || full == QDir::cleanPath(QDir::homePath()))
        return;
    for (const QFileInfo &entry : QDir(dir).entryInfoList(EveryEntry)) {
        if (entry.isDir() && !entry.isSymLink())
            KillDir(entry.filePath());
        else
            QFile::remove(entry.filePath());
    }
    QDir().rmdir(dir);
}

bool IsAdmin()
{
    return false;
}

int RunAsAdmin(QObject *, const QString &, const QString &)
{
    return ErrorNotSupported;
}

void SetElevationRequiredState(QObject *, bool) {}

namespace {
void (*g_processEndRoutine)() = nullptr;
} // namespace

void SetProcessEndRoutine(void (*routine)())
{
    g_processEndRoutine = routine;
}

void RunProcessEndRoutine()
{
    if (auto *routine = std::exchange(g_processEndRoutine, nullptr))
        routine();
}

int KillTask(const QString &exeName)
{
    const QString wanted = BareProgramName(exeName);
    if (wanted.isEmpty())
        return 0;
    const QString own = ExeName();
    if (wanted.compare(BareProgramName(QFileInfo(own).fileName()), Qt::CaseInsensitive) != 0 &&
        wanted.compare(BareProgramName(own), Qt::CaseInsensitive) != 0)
        return 0;
    // Ending the process at once, as a termination would; the browser engine
    // goes first, so none of its helper processes is left behind.
    RunProcessEndRoutine();
    std::fflush(nullptr);
    ::_exit(0);
}

void MyHalt(int exitCode)
{
    if (!ProxyServer.isEmpty())
        SetProxy(QString());
    RunProcessEndRoutine();
    std::exit(exitCode);
}

void MyTerminate()
{
    if (!ProxyServer.isEmpty())
        SetProxy(QString());
    QCoreApplication::quit();
}

void RequestProgramEnd()
{
    // The signal's handler noted it already: one signal counts once.
    if (!platform::ProgramEndNoted())
        platform::NoteProgramEnd();
}

bool ProgramEndRequested()
{
    return platform::ProgramEndNoted();
}

void NavigateSoundOnOff(int) {}

QString GetIEVersion(bool)
{
    return {};
}

bool IsActiveInWine()
{
    return false;
}

bool CreateShellLink(const QString &linkFile, const QString &target, const QString &description,
                     const QString &workingFolder, const QString &arguments, const QString &iconFile,
                     int iconIndex)
{
    platform::ShellLink link;
    link.target = target;
    link.description = description;
    link.workingFolder = workingFolder;
    link.arguments = QProcess::splitCommand(arguments);
    if (!iconFile.isEmpty() && iconIndex >= 0)
        link.iconFile = iconFile;
    return platform::WriteShellLink(linkFile, link);
}

void MaakExtraLinks()
{
    if (RemovableDevice == 1)
        return;
    struct Row
    {
        const char *key;
        const char *name;
        const char *switchText;
        const char *icon;
    };
    static const Row rows[] = {
        {"L1", "POI Manager", "/pois", "iconpoi.ico"},
        {"L2", "Tourist Information Manager", "/tim", "icontim.ico"},
        {"L4", "Library", "/library", "iconlib.ico"},
        {"L5", "Create or edit language file", "/langedit", "iconlang.ico"},
    };
    // The desktop starts what its launchers name: the folder is the user's
    // alone.
    const QString folder = SpecialDirectory(Csidl::Programs) + QLatin1String("Vexa/");
    platform::MakeFolder(folder, platform::NewFile::Private);
    const QString exe = ExeName();
    const QString exeFolder = WithSlash(QFileInfo(exe).absolutePath());
    for (const Row &row : rows) {
        const QString text = GetText("ProgramLinks", row.key, row.name);
        // The text comes from a language file: it names a file, never a path.
        CreateShellLink(folder + MakeValidFileName(text) + ".desktop", exe, text, exeFolder, row.switchText,
                        exeFolder + row.icon, 0);
    }
}
