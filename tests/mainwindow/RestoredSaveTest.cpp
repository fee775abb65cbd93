// Save of a document reopened from the backup of the open documents, on the
// real program. The backup in the data folder names each document's path,
// and a backup may be planted: Ctrl+S on the restored tab writes only to an
// ordinary file or to a name that does not exist yet, never through a link
// nor over a pipe (it says why and offers Save as instead), and asks before
// it replaces a file that does not read as the document did; the document's
// own file is replaced without a question.
#include "VexaProcess.h"

#include "document/OpenDocumentsBackup.h"

#include <QDeadlineTimer>

#include <functional>
#include <sys/stat.h>

namespace {

using namespace vexaprocess;

const QByteArray kModalWindow = "vexa: modal window ";

// The route as it was opened, and as it was changed before the crash.
const QStringList kRouteOpened{"850000|4730000|Alpha|4|", "860000|4740000|Bravo|0|", "870000|4750000|Charlie|2|"};
const QStringList kRouteChanged{"850000|4730000|Alpha|4|", "870000|4750000|Charlie|2|"};

QByteArray RouteText(const QStringList &lines)
{
    return lines.join("\r\n").toUtf8() + "\r\n";
}

// Whether the bytes are the route as changed, in whatever form the writer
// gives it.
bool HoldsTheRouteAsChanged(const QByteArray &bytes)
{
    return bytes.contains("Alpha") && bytes.contains("Charlie") && !bytes.contains("Bravo");
}

// What Ctrl+S shows: the failure message, the question whether to replace
// the file, the Save as window.
enum class SaveShows { Failure, Replace, SaveAs };

// What stands at the document's path before the restore, what Ctrl+S then
// shows, the key the user answers each message and question with, and
// whether the path then holds the changed route as an ordinary file.
struct SaveTarget
{
    const char *what;
    std::function<void(const QString &path)> plant;
    QList<SaveShows> shown;
    QByteArray answer;
    bool written;
};

class RestoredSave : public VexaProcessFixture
{
protected:
    void SetUp() override
    {
        VexaProcessFixture::SetUp();
        LaterStart();
        QDir().mkpath(docs);
        QDir().mkpath(folder.filePath("tmp"));
        environment.insert("TMPDIR", folder.filePath("tmp"));
    }
    // The backup a crash leaves of one changed itinerary whose file is path.
    void PlantBackup(const QString &path)
    {
        BackupBlock block;
        block.options = "<NONE>";
        block.ownPath = path;
        block.copyPath = Data(QString(kBackupCopyPrefix) + "0.itn");
        block.modified = true;
        block.points = kRouteChanged;
        block.names = {"Alpha", "Charlie"};
        block.original = kRouteOpened;
        block.notes = {"", ""};
        WriteBytes(block.copyPath, RouteText(kRouteChanged));
        WriteBytes(Data(kBackupFileName), BackupText({0, {block}}));
    }
    // Presses Ctrl+S and answers what it shows as the user of the case does:
    // each message and question with the key, the Save as window with
    // Escape. What was shown, in order.
    QList<SaveShows> SaveAnswering(QProcess &vexa, const QByteArray &answer)
    {
        errors += vexa.readAllStandardError();
        qsizetype at = errors.size();
        SendKeys(vexa, "key Ctrl+S");
        QList<SaveShows> shown;
        const QDeadlineTimer deadline(kWaitMs);
        while (vexa.state() == QProcess::Running && !deadline.hasExpired()) {
            const qsizetype window = errors.indexOf(kModalWindow, at);
            const qsizetype done = errors.indexOf(": key Ctrl+S\n", at);
            if (done >= 0 && (window < 0 || done < window))
                return shown;
            const qsizetype end = window < 0 ? -1 : errors.indexOf('\n', window);
            if (end >= 0) {
                const QByteArray line = errors.mid(window + kModalWindow.size(), end - window - kModalWindow.size());
                const bool message = line.startsWith("message: ");
                shown << (!message                                   ? SaveShows::SaveAs
                          : line.contains("already exists.")         ? SaveShows::Replace
                          : line.contains("error has occurred trying") ? SaveShows::Failure
                                                                     : SaveShows(-1));
                SendKeys(vexa, message ? "key " + answer : "key Escape");
                at = end + 1;
                continue;
            }
            vexa.waitForReadyRead(100);
            errors += vexa.readAllStandardError();
        }
        ADD_FAILURE() << "Ctrl+S was not taken; " << errors.mid(at).data();
        return shown;
    }

    const QString docs = folder.filePath("docs");
    QByteArray errors;
};

TEST_F(RestoredSave, WritesOnlyTheDocumentsOwnFileOrANewOneUnasked)
{
    const QString precious = docs + "/precious.txt";
    const QByteArray notes = "the user's precious notes";
    const SaveTarget targets[] = {
        {"a link to a file of the user's", [&](const QString &path) { ASSERT_TRUE(QFile::link(precious, path)); },
         {SaveShows::Failure, SaveShows::SaveAs},
         "Return",
         false},
        {"a pipe", [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         {SaveShows::Failure, SaveShows::SaveAs},
         "Return",
         false},
        {"a file that was never the document, kept",
         [&](const QString &path) { WriteBytes(path, notes); },
         {SaveShows::Replace, SaveShows::SaveAs},
         "N",
         false},
        {"a file that was never the document, replaced as the user says",
         [&](const QString &path) { WriteBytes(path, notes); },
         {SaveShows::Replace},
         "Y",
         true},
        {"another route of the same name",
         [](const QString &path) { WriteBytes(path, RouteText({"100000|200000|Elsewhere|4|", "110000|210000|Far|2|"})); },
         {SaveShows::Replace, SaveShows::SaveAs},
         "N",
         false},
        {"the document's own file", [](const QString &path) { WriteBytes(path, RouteText(kRouteOpened)); }, {}, "", true},
        {"no file yet", [](const QString &) {}, {}, "", true},
    };
    WriteBytes(precious, notes);
    int n = 0;
    for (const SaveTarget &target : targets) {
        SCOPED_TRACE(target.what);
        const QString path = docs + QString("/Trip %1.itn").arg(++n);
        target.plant(path);
        if (HasFatalFailure())
            return;
        struct stat planted = {};
        ::lstat(QFile::encodeName(path).constData(), &planted);
        const QByteArray before = S_ISREG(planted.st_mode) ? ReadBytes(path) : QByteArray();
        PlantBackup(path);

        QProcess vexa;
        errors.clear();
        Start(vexa, {});
        ASSERT_GE(WaitForReport(vexa, &errors, kRestoreQuestion), 0) << errors.data();
        ASSERT_GE(PressKeys(vexa, &errors, "Y"), 0) << errors.data();
        // The user waits until the tab shows the route and the window takes
        // the keys.
        ASSERT_TRUE(WaitWhileRunning(vexa, [&] {
            bool list = false, save = false;
            return Shown(vexa, &errors, "ListView1", nullptr, &list) == QStringList{"Alpha", "Charlie"} && list &&
                   (Shown(vexa, &errors, "M_File_Save", nullptr, &save), save);
        })) << errors.data();

        EXPECT_EQ(SaveAnswering(vexa, target.answer), target.shown);
        struct stat st = {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << "the document's path";
        if (target.written) {
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_TRUE(HoldsTheRouteAsChanged(ReadBytes(path))) << ReadBytes(path).data();
        } else {
            EXPECT_EQ(st.st_mode & S_IFMT, planted.st_mode & S_IFMT) << "the link or pipe stays";
            EXPECT_EQ(S_ISREG(st.st_mode) ? ReadBytes(path) : QByteArray(), before);
            EXPECT_EQ(ReadBytes(precious), notes) << "what the link names";
        }
        Kill(vexa);
    }
}

} // namespace
