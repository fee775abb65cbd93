// The start's tips and overlays from a data server of the test's own, with the
// real program: the window comes whatever the server does, all the archives
// share one bound, a termination ends the program while one trickles in, and
// what did not come is fetched at a later start.
#include "VexaProcess.h"

#include "ZipArchive.h"

#include <QDirIterator>

#include <sys/prctl.h>

namespace {

using namespace vexaprocess;
using Response = TestHttpServer::Response;

class StartDownloadsProcessTest : public VexaProcessFixture
{
protected:
    void SetUp() override
    {
        VexaProcessFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(data.isListening());
        // The configuration names this server as the data server.
        for (const char *base : {"krux", "vexadata"}) {
            const QString file = folder.filePath(QString("server/%1/Vexa_data.txt").arg(base));
            QByteArray text = ReadBytes(file);
            ASSERT_TRUE(text.startsWith("../vexadata/\r\n")) << file.toStdString();
            WriteBytes(file, data.url("/data/").toUtf8() + text.mid(text.indexOf('\r')));
        }
        data.route("/data/Vexa_Tip.vxa", Response::withStatus(404));
        environment.insert("VEXA_STAGE_LOG", "1");
        LaterStart();
    }

    // The overlay list names archives Overlay1 … OverlayN, each given by
    // archive(n, request).
    void ListArchives(int n, const std::function<Response(int)> &archive)
    {
        QByteArray list = "-----\r\n";
        for (int i = 1; i <= n; ++i) {
            list += "1 Overlay" + QByteArray::number(i) + "\r\n";
            data.route(QString("/data/Overlay%1.vxa").arg(i),
                       [archive, i](const TestHttpServer::Request &) { return archive(i); });
        }
        data.route("/data/M_VexaOVL.vxa", Response::ok(list));
    }
    int ArchiveRequests() const
    {
        int requests = 0;
        for (const TestHttpServer::Request &request : data.requests())
            requests += request.path.startsWith("/data/Overlay") ? 1 : 0;
        return requests;
    }
    // A small real overlay archive: one POI file.
    QByteArray OverlayArchive(int n) { return Archive({{QString("Poi%1.ov2").arg(n), QByteArray(64, char(n))}}); }
    QByteArray Archive(const QList<QPair<QString, QByteArray>> &entries)
    {
        const QString path = folder.filePath("built.zip");
        EXPECT_TRUE(WriteZipArchive(path, entries));
        return ReadBytes(path);
    }
    // One start of the program that ends once its tips and overlays are done.
    void StartUntilTheDownloadsEnded()
    {
        errors.clear();
        QProcess vexa;
        Launch(vexa);
        ASSERT_TRUE(Until(vexa, [](const QByteArray &text) { return text.contains(kStartDownloadsEnded); }))
            << errors.data();
        Terminate(vexa);
    }

    void Launch(QProcess &vexa)
    {
        vexa.setProcessEnvironment(environment);
        vexa.start(VEXA_EXECUTABLE, {});
        ASSERT_TRUE(vexa.waitForStarted(kWaitMs));
    }
    // Runs this process's events (the data server answers meanwhile) until
    // the condition holds on what the program wrote on its error output.
    bool Until(QProcess &vexa, const std::function<bool(const QByteArray &)> &condition)
    {
        return PumpUntil(
            [&] {
                errors += vexa.readAllStandardError();
                return condition(errors);
            },
            kWaitMs);
    }
    // A termination signal, and the program gone with exit code 0.
    void Terminate(QProcess &vexa)
    {
        ::kill(pid_t(vexa.processId()), SIGTERM);
        ASSERT_TRUE(Until(vexa, [&](const QByteArray &) { return vexa.state() == QProcess::NotRunning; }))
            << "the program still runs; " << errors.data();
        EXPECT_EQ(vexa.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vexa.exitCode(), 0);
    }

    TestHttpServer data;
    QByteArray errors;
};

// Ten archives that each trickle in, one byte every half second (never a
// stall): the window comes while the first of them trickles, with the busy
// sign over it; a logout's termination signal then ends the program, asks
// for no further archive, and leaves no helper process behind.
TEST_F(StartDownloadsProcessTest, TheWindowComesWhileArchivesTrickleAndATerminationEndsTheProgram)
{
    // Orphans of this test's children come to it, so a left-over helper
    // process of the browser engine shows as a child.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    ListArchives(10, [](int) { return Response::trickle(QByteArray(1000000, 'x'), 500); });

    QProcess vexa;
    Launch(vexa);
    ASSERT_TRUE(Until(vexa, [&](const QByteArray &text) {
        return text.contains(kReady) && text.contains("vexa: modal window FormWait");
    })) << "no window with the busy sign while the archives trickle; " << errors.data();
    EXPECT_EQ(ArchiveRequests(), 1);

    Terminate(vexa);
    EXPECT_EQ(ArchiveRequests(), 1) << "no archive was asked for after the signal";
    const QList<qint64> left = ChildrenLeftAfter(kWaitMs, standIn->processId());
    EXPECT_TRUE(left.isEmpty()) << left.size() << " processes left; " << errors.data();
}

// With Options/ArchiveDeadlineSeconds at 2 s and ten archives that never end,
// the start's downloads end together after the first one's share of the
// bound: the rest are not asked for. At the next start, with the server
// sending them whole, every archive arrives.
TEST_F(StartDownloadsProcessTest, TheArchivesShareOneBoundAndWhatDidNotComeArrivesAtALaterStart)
{
    WriteMyProfileString("Options", "ArchiveDeadlineSeconds", "2");
    bool whole = false;
    ListArchives(10, [&](int n) {
        return whole ? Response::ok(OverlayArchive(n), "application/zip")
                     : Response::trickle(QByteArray(1000000, 'x'), 100);
    });

    QProcess first;
    Launch(first);
    ASSERT_TRUE(Until(first, [](const QByteArray &text) { return text.contains(kStartDownloadsEnded); }))
        << errors.data();
    EXPECT_LE(ArchiveRequests(), 1) << "the archives were fetched one after another, each with a bound";
    Terminate(first);

    whole = true;
    data.clearRequests();
    errors.clear();
    QProcess later;
    Launch(later);
    ASSERT_TRUE(Until(later, [](const QByteArray &text) { return text.contains(kStartDownloadsEnded); }))
        << errors.data();
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(QFileInfo(Data(QString("Overlay%1.vxa").arg(n))).isFile()) << n;
    Terminate(later);
}

// What the files below a folder take.
qint64 FolderBytes(const QString &path)
{
    qint64 bytes = 0;
    QDirIterator files(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        bytes += files.nextFileInfo().size();
    return bytes;
}

// A server that lists many archives of 900 kB each, at start after start: the
// data folder grows by what the server's archives and their files take
// (Options/MaxServerDataMB, 4 MB here) and no further, however much each
// start may unpack (2 MB here); what an archive gives in its new copy takes
// the place of what its old copy gave, and what the list no longer names
// goes with everything it gave.
TEST_F(StartDownloadsProcessTest, TheDataFolderStaysWithinItsBoundAndKeepsOnlyWhatTheServerListsNow)
{
    WriteMyProfileString("Options", "MaxUnpackPerStartMB", "2");
    WriteMyProfileString("Options", "MaxServerDataMB", "4");
    QByteArray list = "-----\r\n";
    data.route("/data/M_VexaOVL.vxa", [&](const TestHttpServer::Request &) { return Response::ok(list); });
    QByteArray changing = Archive({{"First.ov2", QByteArray(1000, 'f')}});
    data.route("/data/Changing.vxa",
               [&](const TestHttpServer::Request &) { return Response::ok(changing, "application/zip"); });
    for (int n = 1; n <= 12; ++n) {
        const QByteArray archive = Archive({{QString("Big%1.ov2").arg(n), QByteArray(900 * 1024, char('a' + n))}});
        data.route(QString("/data/Big%1.vxa").arg(n),
                   [archive](const TestHttpServer::Request &) { return Response::ok(archive, "application/zip"); });
    }
    const qint64 slack = 512 * 1024; // the record, settings and the like
    const qint64 bound = 4 * 1024 * 1024;

    StartUntilTheDownloadsEnded(); // nothing listed yet
    if (HasFatalFailure())
        return;
    const qint64 base = FolderBytes(Data(""));

    list = "-----\r\n0 Changing\r\n";
    for (int n = 1; n <= 12; ++n)
        list += "0 Big" + QByteArray::number(n) + "\r\n";
    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE(start);
        if (start == 2)
            changing = Archive({{"Second.ov2", QByteArray(1000, 's')}});
        StartUntilTheDownloadsEnded();
        if (HasFatalFailure())
            return;
        EXPECT_LE(FolderBytes(Data("")), base + bound + slack);
    }
    EXPECT_FALSE(QFileInfo::exists(Data("First.ov2"))) << "the old copy's file went";
    EXPECT_TRUE(QFileInfo::exists(Data("Second.ov2")));
    EXPECT_TRUE(QFileInfo::exists(Data("Big1.ov2")));

    list = "-----\r\n0 Changing\r\n";
    StartUntilTheDownloadsEnded();
    EXPECT_LE(FolderBytes(Data("")), base + slack);
    EXPECT_FALSE(QFileInfo::exists(Data("Big1.ov2")));
    EXPECT_FALSE(QFileInfo::exists(Data("Big1.vxa")));
    EXPECT_TRUE(QFileInfo::exists(Data("Second.ov2")));
}

} // namespace
