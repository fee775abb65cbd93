/*
 * Gives the fuzz harnesses their scratch files and an unattended process. One temporary folder,
 * made on first use, backs all the file helpers; settings folders sit in "home" and inputs in
 * "files", so clearing the inputs between runs leaves the settings in place.
 */
#include "FuzzSupport.h"

#include "Dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdlib>
#include <memory>

namespace {

class CancelEveryDialog : public DialogSeam
{
public:
    int messageBox(const QString &, int flags) override
    {
        // The low three bits of flags are compared alone, so other bits cannot hide an OK-only
        // box, which has no Cancel to answer with.
        return (flags & 7) == MsgBox::Ok ? MsgBox::IdOk : MsgBox::IdCancel;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString existingFolder(const QString &, const QString &) override { return {}; }
    bool inputText(const QString &, const QString &, QString *) override { return false; }
    int execModal(QObject *, const QString &) override { return 0; }
};

void DropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

QString FuzzFolder()
{
    // The static runs this setup once; its destructor deletes the tree at normal exit.
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/vexa-fuzz-XXXXXX");
        const QByteArray home = QFile::encodeName(dir->path() + "/home");
        QDir(dir->path()).mkpath("home/.config");
        QDir(dir->path()).mkpath("home/.local/share");
        QDir(dir->path()).mkpath("home/.cache");
        QDir(dir->path()).mkpath("files");
        setenv("HOME", home.constData(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
        setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
        setenv("XDG_CACHE_HOME", (home + "/.cache").constData(), 1);
        return dir;
    }();
    return folder->path() + "/files";
}

QString FuzzFile(const QString &name, const uint8_t *data, size_t size)
{
    return FuzzFile(name, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
}

QString FuzzFile(const QString &name, const QByteArray &bytes)
{
    const QString path = FuzzFolder() + "/" + name;
    QFile file(path);
    // Subfolders in name must exist beforehand; when opening fails, the path is still returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

void ClearFuzzFolder()
{
    QDir folder(FuzzFolder());
    folder.removeRecursively();
    // The removal takes the folder itself too, so it is made again for the next FuzzFile.
    QDir().mkpath(folder.path());
}

void QuietProcess()
{
    qInstallMessageHandler(DropMessage);
    // Static, so the pointer handed over outlives this call.
    static CancelEveryDialog dialogs;
    InstallDialogSeam(&dialogs);
}
