/*
 * Runs downloads, status checks and the connection probe against a local HTTP server whose answers
 * can be cut short, stalled, trickled or oversized. The central rule is that the target file
 * changes only after a complete, accepted body; otherwise the old bytes stay and no temporary file
 * is left beside it. InetFileTest supplies the server, a temporary folder and the target path, and
 * checks after each test that polling has resumed. Derived fixtures add short deadlines or a test
 * certificate. Settings, environment variables and the default TLS configuration outlive a test,
 * so those that change them reset them.
 */
#include "InetFile.h"
#include "AppGlobals.h"
#include "FakePollingTimers.h"
#include "ProcessMessages.h"
#include "ProxyEnvironment.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHttpServer.h"
#include "UpdateDownload.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <system_error>

namespace {

using Response = TestHttpServer::Response;

// The stall limit for an answer that stalls, standing for the minute of the
// program; every other request has that minute (0: the setting's default),
// which only a fault reaches.
constexpr int StallingMs = 500;
constexpr int ProgramStall = 0;
// Differs from what Body makes, so a file that was replaced or partly overwritten shows at once.
const QByteArray OldContent = "the good file that was there before";

// The repeating alphabet makes lost, doubled or misplaced bytes visible in a comparison, which a
// body of equal bytes would not.
QByteArray Body(int size)
{
    QByteArray body(size, '\0');
    for (int i = 0; i < size; ++i)
        body[i] = char('a' + i % 26);
    return body;
}

// A port on which nothing listens.
quint16 ClosedPort()
{
    // Port 0 lets the system pick a free port. The number is read while the probe still listens;
    // its destructor then closes the port, and connections to it are refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class InetFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearProxyEnvironment();
        ASSERT_TRUE(server.isListening());
        // This only composes the path. No file exists until a test writes one, and some tests rely
        // on that.
        target = dir.filePath("target.bin");
    }
    void TearDown() override
    {
        EXPECT_TRUE(timers.running) << "the polling timers run again after every request";
        // The depth must be back at zero after failed, cancelled and throwing downloads as well,
        // so a pause that is not undone on one of those ways out shows here.
        EXPECT_EQ(ProcessMessagesPauseDepth(), 0);
    }

    // Sets the answer for /file anew and returns the plain success of one download. Tests that
    // need a size limit or the detailed outcome call the download functions themselves.
    bool Download(const Response &response, bool checkURL = false, int stallLimitMs = ProgramStall)
    {
        server.route("/file", response);
        return TFormOptionsBase::GetInetFile(server.url("/file"), target, checkURL, stallLimitMs);
    }

    FakePollingTimers timers;
    TestHttpServer server;
    QTemporaryDir dir;
    QString target;
};

// --- Downloads: only a complete body of a 2xx answer replaces the file

struct DownloadCase
{
    const char *name;
    // A function, so the answer is built when its case runs and not while the static table is
    // initialised.
    std::function<Response()> response;
    bool checkURL;
    bool succeeds;
    int stallLimitMs = ProgramStall;
};

// Works on its own copy and returns it, so a table row can adjust an answer within one expression.
Response With(Response response, const std::function<void(Response &)> &change)
{
    change(response);
    return response;
}

// Both failing rows with a stall pass the short limit; the other rows end by themselves and keep
// the default. The circle points /file at itself, so only a bound on redirections ends it.
const DownloadCase DownloadCases[] = {
    {"complete body, checked first", [] { return Response::ok(Body(5000)); }, true, true},
    {"error page, checked first", [] { return Response::withStatus(404); }, true, false},
    {"error page, not checked", [] { return Response::withStatus(404, "<html>gone</html>"); }, false, false},
    {"server error", [] { return Response::withStatus(500); }, false, false},
    {"redirected", [] { return Response::redirectTo("/final"); }, true, true},
    {"redirected in a circle", [] { return Response::redirectTo("/file"); }, false, false},
    {"no Content-Length",
     [] { return With(Response::ok(Body(5000)), [](Response &r) { r.sendLength = false; }); }, false, true},
    {"slow, in pieces",
     [] {
         // 5000 bytes make seven pieces of 700 and one of 100. The pauses of 5 ms stay far below
         // the stall limit, so a slow answer must not be taken for a stalled one.
         return With(Response::ok(Body(5000)), [](Response &r) { r.pieceSize = 700, r.pieceDelayMs = 5; });
     },
     false, true},
    {"chunked",
     [] { return With(Response::ok(Body(5000)), [](Response &r) { r.chunked = true, r.pieceSize = 999; }); },
     false, true},
    {"broken off short of its Content-Length",
     [] { return With(Response::ok(Body(5000)), [](Response &r) { r.breakAfter = 1234; }); }, false, false},
    {"stalls after a part",
     [] { return With(Response::ok(Body(5000)), [](Response &r) { r.stallAfter = 1000; }); }, false, false,
     StallingMs},
    {"sends nothing at all",
     [] { return With(Response::ok(Body(10)), [](Response &r) { r.silent = true; }); }, false, false, StallingMs},
};

TEST_F(InetFileTest, OnlyACompleteSuccessfulBodyReplacesTheFile)
{
    // The redirected row ends here. Its body equals the one the other successful rows send, so one
    // comparison serves them.
    server.route("/final", Response::ok(Body(5000)));
    for (const DownloadCase &c : DownloadCases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, because a successful case before it has replaced the
        // content.
        WriteBytes(target, OldContent);
        const bool result = Download(c.response(), c.checkURL, c.stallLimitMs);
        EXPECT_EQ(result, c.succeeds);
        EXPECT_EQ(ReadBytes(target), c.succeeds ? Body(5000) : OldContent);
        EXPECT_EQ(FolderEntries(dir.path()), QStringList{"target.bin"}) << "no temporary file is left";
    }
}

// --- The size limit: a body beyond it never reaches the disk

struct LimitCase
{
    const char *name;
    std::function<Response()> response;
    bool succeeds;
};

// The limit is inclusive: 5000 bytes pass and 5001 fail.
constexpr int Limit = 5000;

// An announced length shows the excess before the body arrives. Without a length, or in chunks,
// only counting the received bytes reveals it, and the endless answer would otherwise never
// finish.
const LimitCase LimitCases[] = {
    {"at the limit", [] { return Response::ok(Body(Limit)); }, true},
    {"one byte over, announced", [] { return Response::ok(Body(Limit + 1)); }, false},
    {"one byte over, unannounced",
     [] { return With(Response::ok(Body(Limit + 1)), [](Response &r) { r.sendLength = false; }); }, false},
    {"one byte over, chunked",
     [] {
         // Five pieces of 999 make 4995 bytes, so the excess shows only in the last piece of 6.
         return With(Response::ok(Body(Limit + 1)), [](Response &r) { r.chunked = true, r.pieceSize = 999; });
     },
     false},
    {"endless", [] { return With(Response::ok(Body(65536)), [](Response &r) { r.endless = true; }); }, false},
};

// A download that runs while the program is closing (the application was
// told to quit, so nested event loops return at once) still ends: with its
// file, or with the stall limit, never in a loop that spins for ever.
TEST_F(InetFileTest, ADownloadWhileTheProgramQuitsStillEnds)
{
    QCoreApplication::exit(0);
    // A guard, because a failing ASSERT leaves the test early. If the quit request stayed, nested
    // event loops in later tests would return at once.
    const auto clearQuit = qScopeGuard([] {
        // A new application loop forgets the quit request.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    });
    EXPECT_TRUE(
        Download(With(Response::ok(Body(5000)), [](Response &r) { r.pieceSize = 700, r.pieceDelayMs = 5; })));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Body(5000));
    // The second half of the rule: with a server that stalls, the download must end by its stall
    // limit although the event loops no longer wait.
    EXPECT_FALSE(Download(With(Response::ok(Body(5000)), [](Response &r) { r.stallAfter = 1000; }), false, StallingMs));
}

TEST_F(InetFileTest, BodyBeyondTheLimitFailsAndKeepsTheOldFile)
{
    for (const LimitCase &c : LimitCases) {
        SCOPED_TRACE(c.name);
        WriteBytes(target, OldContent);
        // The route is set by hand because Download has no parameter for a size limit.
        server.route("/file", c.response());
        EXPECT_EQ(TFormOptionsBase::GetInetFile(server.url("/file"), target, false, DownloadLimit{Limit},
                                                ProgramStall),
                  c.succeeds);
        EXPECT_EQ(ReadBytes(target), c.succeeds ? Body(Limit) : OldContent);
        EXPECT_EQ(FolderEntries(dir.path()), QStringList{"target.bin"}) << "no temporary file is left";
    }
}

TEST_F(InetFileTest, AddressThatDoesNotOpenLeavesTheFileAlone)
{
    // One address is well formed but refuses the connection, the other is no address. Both return
    // false rather than throw.
    for (const QString &address :
         {QStringLiteral("http://127.0.0.1:%1/x").arg(ClosedPort()), QStringLiteral("no address")}) {
        SCOPED_TRACE(address.toStdString());
        WriteBytes(target, OldContent);
        EXPECT_FALSE(TFormOptionsBase::GetInetFile(address, target, false, ProgramStall));
        EXPECT_EQ(ReadBytes(target), OldContent);
    }
}

TEST_F(InetFileTest, EmptyBodyGivesAnEmptyFile)
{
    // A body of zero bytes is a complete body: the file is created and the call succeeds.
    EXPECT_TRUE(Download(Response::ok("")));
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(QFileInfo(target).size(), 0);
}

TEST_F(InetFileTest, FailedCheckFetchesNothingAndCreatesNoFile)
{
    EXPECT_FALSE(Download(Response::withStatus(404), true));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(server.requests().size(), 1) << "only the check went out";
}

TEST_F(InetFileTest, ACheckedDownloadAsksOnceNamesTheProgramAndBypassesCaches)
{
    ASSERT_TRUE(Download(Response::ok("x"), true));
    ASSERT_EQ(server.requests().size(), 1) << "the check and the download are one request";
    const TestHttpServer::Request download = server.requests().at(0);
    // The expected name is that of the running executable, here the test program itself.
    EXPECT_EQ(download.header("User-Agent"),
              QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8());
    EXPECT_EQ(download.header("Cache-Control"), "no-cache");
    // A check wants 200 itself: another success stores nothing.
    WriteBytes(target, OldContent);
    EXPECT_FALSE(Download(Response::withStatus(204, "y"), true));
    EXPECT_EQ(ReadBytes(target), OldContent);
}

// --- Bounds: a server that trickles never holds a download or a check longer
// than its deadline

// One byte every 25 ms: about 12 s for the whole answer, where the deadline of
// the test is 1 s; the stall limit of a minute is never reached.
constexpr int TrickleMs = 25;
// 400 bytes at 25 ms take 10 s for the body alone; the head, which trickles too, adds the rest.
const QByteArray TrickledPage = Body(400);

class TrickleTest : public InetFileTest
{
protected:
    void SetUp() override
    {
        InetFileTest::SetUp();
        // With a deadline of 1 s and a stall limit of 60 s, and a byte arriving every 25 ms, only
        // the deadline can end these requests.
        WriteMyProfileString("Options", "DownloadDeadlineSeconds", "1");
        WriteMyProfileString("Options", "DownloadStallSeconds", "60");
    }
    void TearDown() override
    {
        // An empty value brings the default back. The settings outlive the fixture, so a deadline
        // of 1 s would otherwise cut off downloads in later tests.
        WriteMyProfileString("Options", "DownloadDeadlineSeconds", "");
        WriteMyProfileString("Options", "DownloadStallSeconds", "");
        InetFileTest::TearDown();
    }
};

TEST_F(TrickleTest, ADownloadThatTricklesEndsAtItsDeadlineAndKeepsTheOldFile)
{
    WriteBytes(target, OldContent);
    server.route("/file", Response::trickle(TrickledPage, TrickleMs));
    // No stall limit is passed, so the bounds come from the settings. SmallFileLimit uses the page
    // deadline, which is the one SetUp shortened.
    EXPECT_FALSE(TFormOptionsBase::GetInetFile(server.url("/file"), target, true, SmallFileLimit));
    EXPECT_EQ(ReadBytes(target), OldContent);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"target.bin"}) << "no temporary file is left";
    // A passed deadline is reported like a broken connection, not as a cancellation or an
    // unreachable server.
    EXPECT_EQ(DownloadFile(server.url("/file"), target, true, SmallFileLimit).outcome,
              DownloadOutcome::BrokenOff);
}

TEST_F(TrickleTest, ACheckOfAServerThatTricklesItsHeadEndsAtTheDeadline)
{
    server.route("/status", Response::trickle(TrickledPage, TrickleMs));
    EXPECT_FALSE(IsUrlValid(server.url("/status")));
    // The deadline passes before a usable status arrives, which the text form reports as "0".
    EXPECT_EQ(IsUrlValid2(server.url("/status")), "0");
}

// The bounds follow the settings on the next call, without a restart. Settings are in seconds and
// results in milliseconds: "30" gives 30000. Empty, zero, negative and unreadable values fall back
// to one minute for a stall, two minutes for a page and thirty for an archive.
TEST(DownloadBoundsTest, SettingsGiveTheBoundsAndNonsenseGivesTheDefaults)
{
    const struct
    {
        const char *stall, *page, *archive;
        int stallMs, pageMs, archiveMs;
    } cases[] = {
        {"", "", "", 60000, 120000, 1800000},
        {"5", "30", "600", 5000, 30000, 600000},
        {"0", "-1", "x", 60000, 120000, 1800000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stall);
        WriteMyProfileString("Options", "DownloadStallSeconds", c.stall);
        WriteMyProfileString("Options", "DownloadDeadlineSeconds", c.page);
        WriteMyProfileString("Options", "ArchiveDeadlineSeconds", c.archive);
        EXPECT_EQ(DownloadBounds().stallMs, c.stallMs);
        EXPECT_EQ(DownloadBounds().deadlineMs, c.pageMs);
        // The kind of download selects only the deadline; the stall limit is shared.
        EXPECT_EQ(DownloadBounds(DownloadDeadline::Archive).stallMs, c.stallMs);
        EXPECT_EQ(DownloadBounds(DownloadDeadline::Archive).deadlineMs, c.archiveMs);
    }
    for (const char *key : {"DownloadStallSeconds", "DownloadDeadlineSeconds", "ArchiveDeadlineSeconds"})
        WriteMyProfileString("Options", key, "");
    EXPECT_EQ(ArchiveLimit.deadline, DownloadDeadline::Archive);
    EXPECT_EQ(SmallFileLimit.deadline, DownloadDeadline::Page);
    EXPECT_EQ(RouteFileLimit.deadline, DownloadDeadline::Page);
}

// --- How a download ended, for the message that tells it

TEST_F(InetFileTest, EachDownloadTellsHowItEnded)
{
    server.route("/final", Response::ok(Body(5000)));
    const struct
    {
        const char *name;
        std::function<Response()> response;
        DownloadOutcome outcome;
        // The status is kept apart from the outcome: a body that breaks off still reports the 200
        // of its head, and 0 means that no head arrived.
        int status;
        int stallLimitMs = ProgramStall;
    } cases[] = {
        {"complete", [] { return Response::ok(Body(5000)); }, DownloadOutcome::Done, 200},
        {"redirected", [] { return Response::redirectTo("/final"); }, DownloadOutcome::Done, 200},
        {"error status", [] { return Response::withStatus(404); }, DownloadOutcome::ErrorStatus, 404},
        {"broken off",
         [] { return With(Response::ok(Body(5000)), [](Response &r) { r.breakAfter = 1234; }); },
         DownloadOutcome::BrokenOff, 200},
        {"stalls after a part",
         [] { return With(Response::ok(Body(5000)), [](Response &r) { r.stallAfter = 1000; }); },
         DownloadOutcome::BrokenOff, 200, StallingMs},
        {"answers nothing", [] { return With(Response::ok(Body(10)), [](Response &r) { r.silent = true; }); },
         DownloadOutcome::BrokenOff, 0, StallingMs},
        {"too large", [] { return Response::ok(Body(Limit + 1)); }, DownloadOutcome::TooLarge, 200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/file", c.response());
        // The target is not reset between cases, since only the outcome and the status matter
        // here.
        const DownloadResult result =
            DownloadFile(server.url("/file"), target, true, DownloadLimit{Limit}, c.stallLimitMs);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.status, c.status);
    }
    // No connection was made, so this differs from a server that accepts the request and stays
    // silent, which counts as broken off.
    const DownloadResult nowhere =
        DownloadFile(QStringLiteral("http://127.0.0.1:%1/x").arg(ClosedPort()), target, true, SmallFileLimit);
    EXPECT_EQ(nowhere.outcome, DownloadOutcome::Unreachable);
}

// The Cancel of the busy sign ends a download its command waits for at once,
// whatever its bounds, and the old file stays.
TEST_F(InetFileTest, CancelOfTheWaitingCommandEndsItsDownload)
{
    WriteBytes(target, OldContent);
    server.route("/file", [](const TestHttpServer::Request &) {
        // Queued, not called directly, so Cancel comes after the handler has returned and while
        // the download is waiting in its event loop.
        QTimer::singleShot(0, [] { CancelCommandWaits(); }); // the user presses Cancel
        return With(Response::ok(Body(5000)), [](Response &r) { r.stallAfter = 1000; });
    });
    // Stands for the waiting command and must exist before the download starts; it can still be
    // asked afterwards whether it was cancelled.
    const CommandWait command("Test");
    // The stall limit is ten minutes here, so the stalling server cannot end the download before
    // Cancel does.
    const DownloadResult result = DownloadFile(server.url("/file"), target, true, SmallFileLimit, 600000);
    EXPECT_EQ(result.outcome, DownloadOutcome::Cancelled);
    EXPECT_TRUE(command.Cancelled());
    EXPECT_EQ(ReadBytes(target), OldContent);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"target.bin"});
}

// --- Files that cannot be written

TEST_F(InetFileTest, MissingFolderFailsWithTheSystemError)
{
    server.route("/file", Response::ok("body"));
    try {
        // A local file error is thrown, whereas a network failure returns false, so callers must
        // handle both.
        TFormOptionsBase::GetInetFile(server.url("/file"), dir.filePath("missing/target.bin"), false,
                                      ProgramStall);
        ADD_FAILURE() << "no error";
    } catch (const std::system_error &error) {
        EXPECT_EQ(error.code().value(), ENOENT);
    }
}

TEST_F(InetFileTest, FullDiskFailsAndKeepsTheOldFile)
{
    WriteBytes(target, OldContent);
    server.route("/file", Response::ok(Body(100000)));
    // Declared outside the try block, so it can be checked after the size limit has ended. Zero
    // would mean that nothing was thrown.
    int code = 0;
    try {
        // 100000 bytes run into this limit of 4096. A file size limit reports EFBIG, not the error
        // of a full disk. The limit lives only inside the try block, so the checks below work
        // without it.
        FileSizeLimit fullDisk(4096);
        TFormOptionsBase::GetInetFile(server.url("/file"), target, false, ProgramStall);
    } catch (const std::system_error &error) {
        code = error.code().value();
    }
    EXPECT_EQ(code, EFBIG);
    EXPECT_EQ(ReadBytes(target), OldContent);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"target.bin"});
}

// --- The update download: progress and Cancel

class RecordingUpdate : public UpdateDownloadHost
{
public:
    // Puts itself in place of the installed host and remembers that one; the destructor puts it
    // back. Instances must therefore end in the reverse order of their creation.
    RecordingUpdate() { m_previous = InstallUpdateDownload(this); }
    ~RecordingUpdate() override { InstallUpdateDownload(m_previous); }
    void AdvanceProgress(int step) override
    {
        // The base class goes first, so the callback sees the position with this step already
        // added.
        UpdateDownloadHost::AdvanceProgress(step);
        // Calling an empty std::function would throw, and not every test sets one.
        if (onProgress)
            onProgress();
    }
    std::function<void()> onProgress;

private:
    UpdateDownloadHost *m_previous = nullptr;
};

TEST_F(InetFileTest, ProgressIsShownOnlyForTheUpdateDownload)
{
    struct Case
    {
        int state;
        bool sendLength;
        // 3000 / 110 is 27 in whole numbers. An unknown length gives 0, and -1 is the value set
        // beforehand, which shows that the maximum was never touched.
        int maximum;
    } cases[] = {
        {UpdateState::Downloading, true, 3000 / 110},
        {UpdateState::Downloading, false, 0},
        {UpdateState::Idle, true, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state * 10 + c.sendLength);
        // A new host for each case, so the position starts at 0 again.
        RecordingUpdate update;
        update.SetProgressMaximum(-1);
        update.SetDoUpdate(c.state);
        EXPECT_TRUE(
            Download(With(Response::ok(Body(3000)), [&](Response &r) { r.sendLength = c.sendLength; })));
        EXPECT_EQ(update.ProgressMaximum(), c.maximum);
        // 3000 bytes need at least three blocks of 1024, so three steps of 10 and the final one
        // make 40. Smaller blocks only add steps, hence a lower bound.
        if (c.state == UpdateState::Downloading)
            EXPECT_GE(update.ProgressPosition(), 40)
                << "10 per block of at most 1,024 bytes and one at the end";
        else
            EXPECT_EQ(update.ProgressPosition(), 0);
        // A finished download does not change the state by itself.
        EXPECT_EQ(update.DoUpdate(), c.state);
    }
}

TEST_F(InetFileTest, CancelStopsTheDownloadAndKeepsTheOldFile)
{
    WriteBytes(target, OldContent);
    RecordingUpdate update;
    update.SetDoUpdate(UpdateState::Downloading);
    QString storedWhenCancelled;
    update.onProgress = [&] {
        // The position grows by 10 per block, so 20 is met after the second block, and only once.
        // Most of the 20000 bytes are still to come then.
        if (update.ProgressPosition() == 20) {
            CancelUpdateDownload(); // the download window's Cancel
            // Read inside the callback, because the stored value changes again: it is "3" right
            // after Cancel and "0" once the download has ended.
            storedWhenCancelled = GetMyProfileString("Options", "DoUpdate", "");
        }
    };
    // The body comes in twenty pieces with pauses between them, so Cancel falls in the middle of
    // the transfer.
    EXPECT_FALSE(Download(
        With(Response::ok(Body(20000)), [](Response &r) { r.pieceSize = 1024, r.pieceDelayMs = 2; })));
    EXPECT_EQ(storedWhenCancelled, "3");
    EXPECT_EQ(update.DoUpdate(), UpdateState::Idle);
    EXPECT_EQ(GetMyProfileString("Options", "DoUpdate", ""), "0");
    EXPECT_EQ(ReadBytes(target), OldContent);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"target.bin"});
}

// --- Status checks

TEST_F(InetFileTest, StatusChecksKnowFiveStatuses)
{
    struct Case
    {
        int status;
        const char *text;
    } cases[] = {{200, "200"}, {401, "401"}, {404, "404"}, {407, "407"},
                 {500, "500"}, {201, "0"},   {403, "0"},   {503, "0"}};
    // Codes outside the five known ones give "0", even the successful 201. IsUrlValid accepts 200
    // alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        server.route("/status", Response::withStatus(c.status));
        EXPECT_EQ(IsUrlValid2(server.url("/status"), ProgramStall), c.text);
        EXPECT_EQ(IsUrlValid(server.url("/status"), ProgramStall), c.status == 200);
    }
    // Relies on the table ending with 503, which /status still answers here. The status after the
    // redirection counts, not that of the redirection itself.
    server.redirect("/moved", "/status");
    EXPECT_EQ(IsUrlValid2(server.url("/moved"), ProgramStall), "0"); // 503 after the redirection
    server.route("/status", Response::withStatus(200));
    EXPECT_TRUE(IsUrlValid(server.url("/moved"), ProgramStall));
    // No answer and an unreadable address also give "0", so that text does not tell them from an
    // unlisted status.
    const QString closed = QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort());
    EXPECT_EQ(IsUrlValid2(closed, ProgramStall), "0");
    EXPECT_FALSE(IsUrlValid(closed, ProgramStall));
    EXPECT_EQ(IsUrlValid2("::", ProgramStall), "0");
}

// --- https

class InetFileTlsTest : public InetFileTest
{
protected:
    void SetUp() override
    {
        // The base comes first, so the server and the target are ready before a missing
        // certificate skips the test.
        InetFileTest::SetUp();
        if (!certificate.isValid())
            GTEST_SKIP() << certificate.error.toStdString();
        saved = QSslConfiguration::defaultConfiguration();
    }
    void TearDown() override
    {
        // TearDown also runs after a skip. In that case nothing was saved, and restoring would
        // install an empty configuration.
        if (certificate.isValid())
            QSslConfiguration::setDefaultConfiguration(saved);
        InetFileTest::TearDown();
    }
    void TrustTheTestCertificate()
    {
        // Starts from the saved configuration, so the test certificate is added to the usual
        // authorities. The default applies to the whole process until TearDown.
        QSslConfiguration config = saved;
        config.addCaCertificate(certificate.certificate);
        QSslConfiguration::setDefaultConfiguration(config);
    }

    static const TestCertificate &Certificate()
    {
        // Made on first use and then shared by the tests of this fixture.
        static const TestCertificate made = MakeTestCertificate();
        return made;
    }
    const TestCertificate &certificate = Certificate();
    QSslConfiguration saved;
};

TEST_F(InetFileTlsTest, CertificatesAreChecked)
{
    TestHttpServer secure(&certificate);
    secure.route("/file", Response::ok("secret"));
    // Checked before the certificate is trusted. The same server and address succeed further down,
    // so trust alone makes the difference.
    EXPECT_FALSE(IsUrlValid(secure.url("/file"), ProgramStall));
    EXPECT_FALSE(TFormOptionsBase::GetInetFile(secure.url("/file"), target, false, ProgramStall));
    EXPECT_FALSE(QFileInfo::exists(target));

    TrustTheTestCertificate();
    EXPECT_TRUE(IsUrlValid(secure.url("/file"), ProgramStall));
    EXPECT_TRUE(TFormOptionsBase::GetInetFile(secure.url("/file"), target, true, ProgramStall));
    EXPECT_EQ(ReadBytes(target), "secret");
}

TEST_F(InetFileTlsTest, NoRedirectionFromHttpsToHttp)
{
    // With the certificate trusted, a failure below can only come from the redirection.
    TrustTheTestCertificate();
    TestHttpServer secure(&certificate);
    server.route("/plain", Response::ok("plain"));
    secure.redirect("/file", server.url("/plain"));
    EXPECT_FALSE(IsUrlValid(secure.url("/file"), ProgramStall));
    EXPECT_FALSE(TFormOptionsBase::GetInetFile(secure.url("/file"), target, false, ProgramStall));
    EXPECT_FALSE(QFileInfo::exists(target));
    // The plain server would have answered with success. Its empty request list shows that the
    // redirection was refused before anything was sent there.
    EXPECT_TRUE(server.requests().isEmpty());
}

// --- The probe address

TEST(ProbeAddress, ConfiguredAddressesAreHttpsOrLocal)
{
    struct Case
    {
        const char *address;
        bool accepted;
    } cases[] = {
        {"https://probe.example/", true}, {"http://127.0.0.1:8000/", true},
        {"http://[::1]:8000/", true},     {"http://localhost:8000/x", true},
        {"http://probe.example/", false}, {"http://169.254.1.1/", false},
        {"ftp://127.0.0.1/", false},      {"https://", false},
        {"not an address", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsAcceptableConfiguredAddress(QUrl(c.address)), c.accepted) << c.address;
}

TEST(ProbeAddress, EnvironmentThenServerThenSettingThenDefault)
{
    // Values from the surrounding environment would outrank the setting under test, so they are
    // removed first.
    qunsetenv("VEXA_PROBE_URL");
    qunsetenv("VEXA_SERVER");
    WriteMyProfileString("Options", "InternetProbeAddress", "");
    EXPECT_TRUE(InternetProbeAddress().startsWith("https://"));
    WriteMyProfileString("Options", "InternetProbeAddress", "https://probe.example/");
    EXPECT_EQ(InternetProbeAddress(), "https://probe.example/");
    // The sources are added from the weakest to the strongest, so each accepted one must displace
    // the answer before it.
    qputenv("VEXA_SERVER", "http://127.0.0.1:8000/");
    EXPECT_EQ(InternetProbeAddress(), "http://127.0.0.1:8000/");
    qputenv("VEXA_PROBE_URL", "http://probe.example/"); // plain http elsewhere: ignored
    // An unacceptable address does not end the search: the next source in line is used.
    EXPECT_EQ(InternetProbeAddress(), "http://127.0.0.1:8000/");
    qputenv("VEXA_PROBE_URL", "http://127.0.0.1:9000/");
    EXPECT_EQ(InternetProbeAddress(), "http://127.0.0.1:9000/");
    qunsetenv("VEXA_PROBE_URL");
    qunsetenv("VEXA_SERVER");
    WriteMyProfileString("Options", "InternetProbeAddress", "");
}

TEST_F(InetFileTest, InternetIsConnectedWhenTheProbeAnswers)
{
    // The environment variable has the highest rank, and http to the local machine is accepted, so
    // the probe reaches the test server.
    qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
    server.route("/probe", Response::ok("hello"));
    EXPECT_TRUE(IsInternetConnected());
    server.route("/probe", Response::withStatus(404));
    // An answer alone is not enough: a reachable server that reports 404 counts as not connected.
    EXPECT_FALSE(IsInternetConnected());
    qunsetenv("VEXA_PROBE_URL");
}

} // namespace
