#include "DriveWriteTest.h"

#include "Dialogs.h"
#include "Language.h"
#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

DrivePathHooks &Hooks()
{
    static DrivePathHooks hooks;
    return hooks;
}

bool IsDriveForm(const QString &path)
{
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}

// Writes, syncs and removes a test file of a fresh name in the folder. The
// name is unpredictable and the file made exclusively, so nothing planted in
// the folder (a link to a file of the user) is ever written through.
bool WriteTestFile(const QString &folder)
{
    const QString stem = folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/"));
    // The fixed name earlier versions used, should a run have left it, and
    // the test files of runs killed before they removed theirs.
    platform::RemoveLeftover(stem + QStringLiteral("VexaTestFile.tx_"));
    platform::RemoveOwnLeftovers(folder, QStringLiteral("VexaTestFile-[A-Za-z0-9]{6}\\.tx_"));
    QString testFile;
    const int fd = platform::CreateUniqueFile(stem + QStringLiteral("VexaTestFile-"), QStringLiteral(".tx_"),
                                              platform::NewFile::Private, &testFile);
    if (fd < 0)
        return false;
    static const char text[] = "Testing...\r\n";
    const bool written = ::write(fd, text, sizeof text - 1) == ssize_t(sizeof text - 1) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    return ::unlink(QFile::encodeName(testFile).constData()) == 0 && written && closed;
}

// Whether the file can be opened for appending: no byte is written, and a
// FIFO or device in its place cannot hold the program up.
bool OpensForAppending(const QString &path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    const bool ordinary = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return ordinary;
}

} // namespace

void SetDrivePathHooks(DrivePathHooks hooks)
{
    Hooks() = std::move(hooks);
}

QString LocalPathOf(const QString &path)
{
    if (!IsDriveForm(path))
        return path;
    return Hooks().toLocal ? Hooks().toLocal(path) : QString();
}

bool DiskInDrive(QChar letter)
{
    letter = letter.toUpper();
    if (letter < u'A' || letter > u'Z')
        return false;
    return Hooks().diskInDrive && Hooks().diskInDrive(letter);
}

bool ProbeerSchijf(const QString &path, const QString &alsoFile)
{
    if (path.size() < 2)
        return false;
    if (path[0] >= u'A' && path[0] <= u'Z' && !DiskInDrive(path[0]))
        return false;
    const bool drive = IsDriveForm(path);
    const QChar separator = drive ? u'\\' : u'/';
    QString shown = path;
    if (!shown.endsWith(separator) && !(drive && shown.endsWith(u'/')))
        shown += separator;

    const QString folder = LocalPathOf(shown);
    if (folder.isEmpty() || !WriteTestFile(folder)) {
        // A drive is shown with the folder it stands for.
        const QString root = drive ? LocalPathOf(path.left(2)) : QString();
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M42"),
                             QStringLiteral("Cannot change data on this drive:"), true) +
                         u' ' + shown + (root.isEmpty() ? QString() : QStringLiteral(" (") + root + u')'),
                     MsgBox::IconInformation);
        return false;
    }
    if (alsoFile.trimmed().isEmpty())
        return true;
    // Opened for appending, so a file that is about to be replaced keeps its
    // contents until the real write succeeds. A file not there yet is not
    // made: the folder took the test file, and a save that stops later must
    // leave no empty file behind.
    const QString target = LocalPathOf(alsoFile.trimmed());
    if (target.isEmpty() || (QFileInfo::exists(target) && !OpensForAppending(target))) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M48"),
                             QStringLiteral("An error has occurred trying to save the file:"), true) +
                         QStringLiteral("\r\n") + alsoFile,
                     MsgBox::IconInformation);
        return false;
    }
    return true;
}
