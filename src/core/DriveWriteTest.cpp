#include "DriveWriteTest.h"

#include "Dialogs.h"
#include "Language.h"

#include <QFile>
#include <QFileInfo>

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
    bool written = false;
    if (!folder.isEmpty()) {
        const QString testFile = folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) +
                                 QStringLiteral("VexaTestFile.tx_");
        QFile file(testFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            written = file.write("Testing...\r\n") == 12 && file.flush();
            file.close();
            written = file.remove() && written;
        }
    }
    if (!written) {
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
    QFile file(target);
    if (target.isEmpty() ||
        (QFileInfo::exists(target) && !file.open(QIODevice::WriteOnly | QIODevice::Append))) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M48"),
                             QStringLiteral("An error has occurred trying to save the file:"), true) +
                         QStringLiteral("\r\n") + alsoFile,
                     MsgBox::IconInformation);
        return false;
    }
    return true;
}
