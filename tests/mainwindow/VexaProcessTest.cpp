// The real program, started offscreen against a copy of the stand-in data
// server whose tiles and routing point at a closed port of this machine:
// nothing of it outlives its process, and a file handed over by a second
// start opens while a tab is open.
#include "VexaProcess.h"

#include <QImage>
#include <QTcpServer>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

using namespace vexaprocess;

class VexaProcessTest : public VexaProcessFixture
{
};

// A termination signal (the session ends, a kill) while the first start asks
// for the map provider ends the program: soon nothing of it runs,
// its browser helpers included, no new instance was started, no choice was
// stored, and the next start asks again.
TEST_F(VexaProcessTest, ATerminationSignalDuringTheFirstStartEndsItAndTheNextStartAsksAgain)
{
    // Orphans of this test's children come to it, so a left-over helper
    // process of the browser engine or a restarted instance shows as a child.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const QString log = folder.filePath(QString("errors%1.txt").arg(start));
        QProcess vexa;
        vexa.setStandardErrorFile(log);
        Start(vexa, {});
        ASSERT_TRUE(
            WaitFor([&] { return ReadBytes(log).contains("vexa: modal window FormSelectMap"); }, kWaitMs))
            << ReadBytes(log).data();
        ::kill(pid_t(vexa.processId()), SIGTERM);
        ASSERT_TRUE(vexa.waitForFinished(kWaitMs));
        EXPECT_EQ(vexa.exitCode(), 0);

        const QList<qint64> left = ChildrenLeftAfter(kWaitMs, standIn->processId());
        EXPECT_TRUE(left.isEmpty()) << left.size() << " processes left; " << ReadBytes(log).data();
        EXPECT_FALSE(ReadBytes(log).contains(kReady)) << "no instance ran on";
        EXPECT_EQ(GetMyProfileInt("Google", "UseGMaps", 2), 2) << "no provider stored";
    }
}

// The first start with a file (the user opened it from the file manager):
// the choice of the map provider restarts the program, and the new start is
// handed that file to open rather than dropping it.
TEST_F(VexaProcessTest, TheFirstStartsRestartAfterTheMapChoiceCarriesItsFileOn)
{
    // The restarted instance, whose starter ended, comes to this process.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const QString route = folder.filePath("Alpha.itn");
    WriteBytes(route, "500000|5200000|Start|4|\r\n510000|5210000|Finish|2|\r\n");

    QProcess first;
    QByteArray errors;
    Start(first, {route});
    ASSERT_GE(WaitForReport(first, &errors, "vexa: modal window FormSelectMap"), 0) << errors.data();
    ASSERT_GE(PressKeys(first, &errors, "Return"), 0) << errors.data();
    // The key's report and the end of the process may be read at once, and
    // a process known to have ended is waited for no more.
    ASSERT_TRUE(first.state() == QProcess::NotRunning || first.waitForFinished(kWaitMs)) << errors.data();
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);

    QList<QByteArray> arguments;
    qint64 restarted = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            for (const auto &[pid, state] : Children()) {
                arguments = ReadBytes("/proc/" + QString::number(pid) + "/cmdline").split('\0');
                if (arguments.contains("/GoOn")) {
                    restarted = pid;
                    return true;
                }
            }
            return false;
        },
        kWaitMs))
        << "no new start; " << errors.data();
    EXPECT_TRUE(arguments.contains(route.toUtf8())) << arguments.join(' ').data();

    if (restarted > 0)
        ::kill(pid_t(restarted), SIGTERM);
    const QList<qint64> left = ChildrenLeftAfter(kWaitMs, standIn->processId());
    EXPECT_TRUE(left.isEmpty()) << left.size() << " processes left";
}

TEST_F(VexaProcessTest, AFileHandedOverOpensInANewTabWhileATabIsOpen)
{
    LaterStart();
    const QString route1 = folder.filePath("Alpha.itn");
    const QString route2 = folder.filePath("Beta.itn");
    WriteBytes(route1, "500000|5200000|Start|4|\r\n510000|5210000|Finish|2|\r\n");
    WriteBytes(route2, "600000|5000000|Here|4|\r\n610000|5010000|There|2|\r\n");

    QProcess running;
    QByteArray errors;
    StartWithDocument(running, {route1}, &errors);
    if (HasFatalFailure())
        return;

    QProcess second;
    Start(second, {route2});
    ASSERT_TRUE(second.waitForFinished(kWaitMs));
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(Data("Vexa_2.html")); }, kWaitMs))
        << "the handed-over file did not open; " << (errors + running.readAllStandardError()).data();
    EXPECT_TRUE(QFileInfo::exists(Data("Vexa_1.html"))) << "the open tab stays";

    running.terminate();
    EXPECT_TRUE(running.waitForFinished(kWaitMs));
}

// A second start with a file that is open already, named by another path
// (a linked folder), brings its tab to the front instead of opening the file
// in a second tab, where the two would overwrite each other's edits; the
// next file handed over opens in the second tab.
TEST_F(VexaProcessTest, AFileHandedOverThatIsOpenAlreadyOpensNoSecondTab)
{
    LaterStart();
    // The user's folders lie outside the temporary folder, whose files open
    // as copies.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("tmp")) && QDir().mkpath(folder.filePath("trips")));
    environment.insert("TMPDIR", folder.filePath("tmp"));
    environment.insert("VEXA_STAGE_LOG", "1");
    ASSERT_TRUE(QFile::link(folder.filePath("trips"), folder.filePath("linked")));
    const QString alpha = folder.filePath("trips/Alpha.itn");
    const QString beta = folder.filePath("trips/Beta.itn");
    WriteBytes(alpha, "500000|5200000|Start|4|\r\n510000|5210000|Finish|2|\r\n");
    WriteBytes(beta, "600000|5000000|Here|4|\r\n605000|5005000|Between|0|\r\n610000|5010000|There|2|\r\n");

    QProcess running;
    QByteArray errors;
    StartWithDocument(running, {alpha}, &errors);
    if (HasFatalFailure())
        return;
    for (const QString &file : {folder.filePath("linked/Alpha.itn"), beta}) {
        QProcess second;
        Start(second, {file});
        ASSERT_TRUE(second.waitForFinished(kWaitMs));
        EXPECT_EQ(second.exitCode(), 0);
    }
    // The hand-overs are taken in turn: once the second file is read, the
    // first one has been taken.
    ASSERT_GE(WaitForReport(running, &errors, "file read, 3 points"), 0) << errors.data();
    EXPECT_TRUE(errors.contains("tab 2 file read, 3 points")) << errors.data();
    EXPECT_EQ(errors.count("file read, 2 points"), 1) << errors.data();

    running.terminate();
    EXPECT_TRUE(running.waitForFinished(kWaitMs));
}

// Files opened from the file manager one after the other as soon as the
// program runs, quicker than the first tab's page loads: the first tab is
// left before its page has its document. Once it has, its page is let go
// like the other tabs' left earlier.
TEST_F(VexaProcessTest, ATabLeftWhileItsPageLoadedLetsItGoOnceItHasItsDocument)
{
    LaterStart();
    environment.insert("VEXA_STAGE_LOG", "1");
    QStringList routes;
    for (int i = 1; i <= 6; ++i) {
        routes << folder.filePath(QString("Route%1.itn").arg(i));
        WriteBytes(routes.last(), QByteArray::number(500000 + 10000 * i) + "|5200000|Start|4|\r\n" +
                                      QByteArray::number(510000 + 10000 * i) + "|5210000|Finish|2|\r\n");
    }
    QProcess running;
    QByteArray errors;
    Start(running, {routes[0]});
    ASSERT_GE(WaitForReport(running, &errors, kReady), 0) << errors.data();
    for (int i = 1; i < routes.size(); ++i) {
        QProcess second;
        Start(second, {routes[i]});
        ASSERT_TRUE(second.waitForFinished(kWaitMs));
    }
    for (int i = 1; i <= routes.size(); ++i)
        ASSERT_GE(WaitForReport(running, &errors, QString("tab %1 handed over").arg(i).toUtf8()), 0) << errors.data();
    EXPECT_GE(WaitForReport(running, &errors, "page let go Vexa_1.html"), 0) << errors.data();

    running.terminate();
    EXPECT_TRUE(running.waitForFinished(kWaitMs));
}

// A termination signal while the program waits for a web-map link's page that
// trickles in (one byte a second, no stall) ends it cleanly: at once rather
// than after the page, with exit code 0 and the tabs' page files gone; no
// question is asked, and the document changed before stays in the backup of
// the open documents for the next start.
TEST_F(VexaProcessTest, ATerminationSignalDuringADownloadEndsTheProgramAndKeepsTheChangedDocument)
{
    LaterStart();
    TestHttpServer pages;
    pages.route("/place",
                TestHttpServer::Response::ok(
                    "var m = new GLatLng(52.1, 4.3), 'First'; x(); var n = new GLatLng(52.2, 4.4), 'Last';",
                    "text/html"));
    bool trickling = false;
    pages.route("/slow", [&](const TestHttpServer::Request &) {
        trickling = true;
        return TestHttpServer::Response::trickle(QByteArray(100000, ' '), 1000);
    });
    const QString place = folder.filePath("Place.kml");
    const QString slow = folder.filePath("Slow.kml");
    WriteBytes(place, LinkKml(pages.url("/place")));
    WriteBytes(slow, LinkKml(pages.url("/slow")));

    QProcess running;
    running.setProcessEnvironment(environment);
    running.start(VEXA_EXECUTABLE, {place});
    ASSERT_TRUE(running.waitForStarted(kWaitMs));
    QByteArray errors;
    const auto collect = [&] { errors += running.readAllStandardError(); };
    ASSERT_TRUE(PumpUntil(
        [&] {
            collect();
            return errors.contains(kReady) && QFileInfo::exists(Data("Vexa_1.html"));
        },
        kWaitMs))
        << errors.data();
    // The second link is handed over to the running program.
    QProcess second;
    Start(second, {slow});
    ASSERT_TRUE(PumpUntil([&] { return trickling && second.state() == QProcess::NotRunning; }, kWaitMs))
        << errors.data();

    ::kill(pid_t(running.processId()), SIGTERM);
    const bool ended = PumpUntil(
        [&] {
            collect();
            return running.state() == QProcess::NotRunning;
        },
        kWaitMs);
    collect();
    ASSERT_TRUE(ended) << "the program still runs; " << errors.data();
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0);
    EXPECT_FALSE(errors.contains("vexa: modal window")) << "no question was asked; " << errors.data();
    EXPECT_FALSE(QFileInfo::exists(Data("Vexa_1.html"))) << "the tabs' files are gone";
    EXPECT_TRUE(ReadBytes(Data("VEXA_RESTORE_.VXA")).toLower().contains("first"))
        << "the changed document is kept in the backup";
}

// A logout sends a termination signal to every process of the program at
// once, the browser engine's helpers included: the close asks nothing of a
// page whose process is gone, so the program ends within its bound however
// long a living page may take to answer.
TEST_F(VexaProcessTest, ALogoutEndsTheProgramWithoutAskingThePagesThatWentWithIt)
{
    LaterStart();
    WriteMyProfileString("Options", "PageReplyWaitMs", QString::number(10 * kWaitMs));
    environment.insert("VEXA_STAGE_LOG", "1");
    const QString route = folder.filePath("Trip.itn");
    WriteBytes(route, "500000|5200000|Start|4|\r\n510000|5210000|Finish|2|\r\n");
    QProcess vexa;
    QByteArray errors;
    StartWithDocument(vexa, {route}, &errors);
    if (HasFatalFailure())
        return;
    ASSERT_GE(WaitForReport(vexa, &errors, " handed over\n"), 0) << errors.data();
    const QList<qint64> helpers = Descendants(vexa.processId());
    ASSERT_FALSE(helpers.isEmpty()) << "the browser engine's helpers";

    for (const qint64 pid : helpers)
        ::kill(pid_t(pid), SIGTERM);
    ::kill(pid_t(vexa.processId()), SIGTERM);
    ASSERT_TRUE(vexa.waitForFinished(kWaitMs)) << "still running; " << (errors + vexa.readAllStandardError()).data();
    EXPECT_EQ(vexa.exitStatus(), QProcess::NormalExit);
}

// When the connection check finds no connection (its address does not
// answer, the data server does) the start says so once: its own new
// document, which cannot open without its map, does not say it a second
// time. A File > New of the user's own says it again.
TEST_F(VexaProcessTest, WithoutAConnectionTheStartSaysSoOnce)
{
    LaterStart();
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    environment.insert("VEXA_PROBE_URL", QStringLiteral("http://127.0.0.1:%1/").arg(port));
    environment.insert("VEXA_STAGE_LOG", "1");
    QProcess running;
    QByteArray errors;
    Start(running, {});
    const QByteArray box = "vexa: modal window message: Cannot find the Vexa server. Is your internet";
    const qsizetype asked = WaitForReport(running, &errors, box);
    ASSERT_GE(asked, 0) << errors.data();
    ASSERT_GE(PressKeys(running, &errors, "Return", asked), 0) << errors.data();
    // The start is over once its downloads, which follow its own New, ended.
    ASSERT_GE(WaitForReport(running, &errors, " start downloads ended\n", asked), 0) << errors.data();
    EXPECT_EQ(errors.count(box), 1) << errors.data();
    EXPECT_TRUE(Shown(running, &errors, "PageControl1").isEmpty()) << "no tab without its map";

    const qsizetype before = errors.size();
    SendKeys(running, "key Ctrl+N");
    EXPECT_GE(WaitForReport(running, &errors, box, before), 0) << errors.data();
    PressKeys(running, &errors, "Return", before);
    running.terminate();
    EXPECT_TRUE(running.waitForFinished(kWaitMs));
}

TEST_F(VexaProcessTest, APictureOfTheWindowIsSavedOnRequest)
{
    LaterStart();
    const QString picture = folder.filePath("window.png");
    environment.insert("VEXA_SCREENSHOT", picture);
    QProcess running;
    QByteArray errors;
    StartWithDocument(running, {}, &errors);
    if (HasFatalFailure())
        return;
    ::kill(pid_t(running.processId()), SIGUSR1);
    EXPECT_TRUE(WaitFor([&] { return QImage(picture).width() > 200; }, kWaitMs)) << errors.data();
    EXPECT_EQ(running.state(), QProcess::Running) << "the picture does not end the program";
    running.terminate();
    EXPECT_TRUE(running.waitForFinished(kWaitMs));
}

// As root the browser engine does not start its sandbox: it would end the
// program at its first page, a line on the error output the only word. The
// program says why instead, in a box that closes as the user closes it, and
// ends without starting any helper of the engine. (Where the tests run as
// another user there is nothing to see.)
TEST_F(VexaProcessTest, AsRootWithTheSandboxOnTheProgramSaysWhyItDoesNotStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the root user is refused";
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    LaterStart();
    environment.remove("QTWEBENGINE_DISABLE_SANDBOX");
    environment.remove("QTWEBENGINE_CHROMIUM_FLAGS");
    QProcess vexa;
    vexa.setProcessChannelMode(QProcess::MergedChannels);
    Start(vexa, {});
    QByteArray output;
    while (!output.contains("vexa: modal window") && vexa.waitForReadyRead(kWaitMs))
        output += vexa.readAll();
    EXPECT_TRUE(output.contains("vexa: modal window message: Vexa does not run as the root user"))
        << output.data();
    vexa.terminate(); // closes the message as the user would
    ASSERT_TRUE(vexa.waitForFinished(kWaitMs));
    output += vexa.readAll();
    EXPECT_EQ(vexa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vexa.exitCode(), 1);
    EXPECT_FALSE(output.contains("Running as root")) << "the engine was not started";
    const QList<qint64> left = ChildrenLeftAfter(kWaitMs, standIn->processId());
    EXPECT_TRUE(left.isEmpty()) << left.size() << " processes left";
    EXPECT_FALSE(QFileInfo::exists(Data("Vexa_1.html"))) << "no tab was opened";
}

} // namespace
