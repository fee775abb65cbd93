// Copy in one running instance, paste in another, over a real X clipboard:
// the test process runs on its own Xvfb server and a small program
// (ClipboardCopier) copies there. Without Xvfb the test is skipped.
#include "PointClipboard.h"

#include "EditingServices.h"
#include "PointInsertion.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The bound of the waits on the other instance: generous, only a fault
// reaches it.
constexpr int kWaitMs = 30000;

pid_t g_xvfb = 0;

void StopXvfb()
{
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
        g_xvfb = 0;
    }
}

// Starts Xvfb on a free display and points DISPLAY at it; false when there
// is no Xvfb or it did not come up.
bool StartXvfb()
{
    for (int display = 90 + getpid() % 100; display < 400; display += 7) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
        if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            continue;
        const QByteArray name = ':' + QByteArray::number(display);
        char xvfb[] = "Xvfb";
        char noListen[] = "-nolisten";
        char tcp[] = "tcp";
        char screen[] = "-screen";
        char zero[] = "0";
        char size[] = "640x480x24";
        char *args[] = {xvfb,   const_cast<char *>(name.constData()), noListen, tcp, screen, zero, size,
                        nullptr};
        if (posix_spawnp(&g_xvfb, "Xvfb", nullptr, nullptr, args, environ) != 0)
            return false;
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            if (QFile::exists(socket)) {
                setenv("DISPLAY", name.constData(), 1);
                std::atexit(StopXvfb);
                return true;
            }
            if (waitpid(g_xvfb, nullptr, WNOHANG) == g_xvfb) {
                g_xvfb = 0;
                break; // the display was taken after all: try the next
            }
            QThread::msleep(50);
        }
        StopXvfb();
    }
    return false;
}

bool g_onX = false;

} // namespace

// The test process shows its windows on the Xvfb server when one starts.
QApplication *CreateTestApplication(int &argc, char **argv)
{
    bool listing = false;
    for (int i = 0; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    if (!listing && StartXvfb()) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        g_onX = true;
    }
    return new QApplication(argc, argv);
}

namespace {

TEST(ClipboardAcrossInstances, PointsCopiedInOneInstancePasteInAnother)
{
    if (!g_onX)
        GTEST_SKIP() << "no Xvfb";
    QTemporaryDir dataFolder;
    ASSERT_TRUE(dataFolder.isValid());
    QProcess copier;
    copier.start(QStringLiteral(VEXA_CLIPBOARD_COPIER), {dataFolder.path()});
    ASSERT_TRUE(copier.waitForStarted());
    ASSERT_TRUE(copier.waitForReadyRead(kWaitMs));
    ASSERT_EQ(copier.readLine().trimmed(), "copied");

    PadDocCaption = dataFolder.path() + u'/';
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    state.growPerTabArrays(1);
    state.SetDocumentEnding(doc, ".itn");
    state.PageControl1.Pages.append(TTabSheet{1, &doc});
    state.PageControl1.ActivePageIndex = 0;
    state.CurrentFormMaps = &doc;
    services.Editing.replace(std::make_unique<EditingServices>(state, services));

    const QDeadlineTimer deadline(kWaitMs);
    while (!ClipboardHoldsPoints(state) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(ClipboardHoldsPoints(state));
    ASSERT_TRUE(PastePoints(state, services));
    EXPECT_EQ(doc.ListView2.Captions(), QStringList({"Köln Dom", "Mill>+49 221"}));
    EXPECT_EQ(doc.ListViewNotes.Captions(), QStringList({"note<br>0", "note<br>1"}));
    EXPECT_EQ(doc.ListView1.Items(1).Caption, "695001|5094001|Mill>+49 221|2|");

    copier.closeWriteChannel();
    EXPECT_TRUE(copier.waitForFinished(kWaitMs));
    PadDocCaption.clear();
}

} // namespace
