// The executable's entry: the browser engine's set-up, the instance decision,
// the main window and its start-up, and the message loop.

#include "FormVexa.h"
#include "FormVexaState.h"
#include "HeldKeys.h"
#include "ProgramStart.h"
#include "Services.h"
#include "StageLog.h"
#include "StartUp.h"
#include "TestKeys.h"
#include "VexaApplication.h"
#include "Wiring.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "Dialogs.h"
#include "InputState.h"
#include "InstanceLock.h"
#include "MyProxy.h"
#include "OsWrappers.h"
#include "PageRendering.h"
#include "ProcessMessages.h"
#include "ProgramEnd.h"
#include "QtDialogSeam.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The running instance's mark; held for the whole life of the process.
std::unique_ptr<platform::InstanceLock> Mutex;

// Test runs set VEXA_TEST_STOP_AFTER_INSTANCE: the process reports its
// instance decision and ends ("1"), or keeps its mark until its standard
// input closes ("hold"), so a test can start the next instance beside it.
bool StopAfterInstanceDecision(const FormVexaState &state)
{
    const QByteArray mode = qgetenv("VEXA_TEST_STOP_AFTER_INSTANCE");
    if (mode.isEmpty())
        return false;
    std::printf("instance: %s\n", state.PrevInst ? "second" : "first");
    std::fflush(stdout);
    if (mode == "hold") {
        char c;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
    }
    return true;
}

// SIGTERM and SIGINT close the main window as the user would, so the
// program ends through its own close; during the start-up they end it
// without storing a half-made first-run choice or starting anything. With
// VEXA_SCREENSHOT naming a PNG file, SIGUSR1 saves a picture of the main
// window there (scripts/screenshot).
int g_signalPipe[2] = {-1, -1};

constexpr char kCloseSignal = 1;
constexpr char kPictureSignal = 2;

void OnTerminationSignal(int)
{
    // At once, not first on the event loop: a long read or copy that holds
    // the loop up stops at its next piece.
    platform::NoteProgramEnd();
    const char c = kCloseSignal;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &c, 1);
}

void OnPictureSignal(int)
{
    const char c = kPictureSignal;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &c, 1);
}

void SavePicture(QWidget *window, const QString &file)
{
    const bool saved = window->grab().save(file, "PNG");
    std::fprintf(stderr, saved ? "vexa: picture saved in %s\n" : "vexa: no picture saved in %s\n",
                 qUtf8Printable(file));
    std::fflush(stderr);
}

// A question that is open when the signal comes (the first run's
// welcome, for one) is closed as its Escape would close it. The window
// closes once no modal window is left and the work that was under way (a
// handler that waits in a nested event loop: a restore, a wait for a page)
// has returned to the main loop, so the program neither hangs behind a
// question nor ends a wait from inside it, nor closes in the middle of work.
void CloseWhenNoModalWindow(QWidget *window)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal)
        modal->close();
    // While the start-up still runs (the first start's provider question,
    // say) the window is not shown yet: it closes once it is, or goes with
    // the start-up when that ends the program.
    if (modal || QThread::currentThread()->loopLevel() > 1 || EventHandlersRunning() > 1 ||
        !window->isVisible()) {
        QTimer::singleShot(50, window, [window] { CloseWhenNoModalWindow(window); });
        return;
    }
    // Until now every wait ended at once; the close's own waits (the
    // documents' data for the backup) run to their bounds, and only a
    // further termination signal ends them.
    BeginCloseAfterTermination();
    window->close();
}

void CloseOnTerminationSignal(QWidget *window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, window);
    const QString picture = qEnvironmentVariable("VEXA_SCREENSHOT");
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window, picture] {
        char c = 0;
        if (::read(g_signalPipe[0], &c, 1) == 1 && c == kPictureSignal) {
            SavePicture(window, picture);
            return;
        }
        // Before any question closes: what it would store on closing is
        // not the user's answer.
        RequestProgramEnd();
        CloseWhenNoModalWindow(window);
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    if (!picture.isEmpty()) {
        action.sa_handler = OnPictureSignal;
        sigaction(SIGUSR1, &action, nullptr);
    }
}

// Test runs set VEXA_TEST_REPORT_READY: a line on the error output for each
// modal window that opens (by its name; a message box by its text), so a
// test can answer it.
void ReportModalWindows(QWidget *window)
{
    if (qgetenv("VEXA_TEST_REPORT_READY") != "1")
        return;
    auto *timer = new QTimer(window);
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, window, [last = QPointer<QWidget>()]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == last)
            return;
        last = modal;
        const auto *box = qobject_cast<QMessageBox *>(modal);
        const QString name = box ? QStringLiteral("message: ") + QString(box->text()).replace(u'\n', u' ')
                                 : modal->objectName();
        std::fprintf(stderr, "vexa: modal window %s\n", qUtf8Printable(name));
        std::fflush(stderr);
    });
    timer->start();
}

// Test runs set VEXA_TEST_REPORT_READY: a line on the error output once the
// message loop runs with the main window shown.
void ReportWhenReady()
{
    if (qgetenv("VEXA_TEST_REPORT_READY") != "1")
        return;
    QTimer::singleShot(0, [] {
        std::fprintf(stderr, "vexa: message loop running\n");
        std::fflush(stderr);
    });
}

bool AnyWindowShows()
{
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            return true;
    }
    return false;
}

// Told instead of starting the main window, whose first page would start the
// browser engine (see EngineRefusesThisProcess): on the error output for a
// terminal and in a box, which a termination signal closes as Escape would.
int RefuseToStart(const QString &text)
{
    std::fprintf(stderr, "vexa: %s\n", qUtf8Printable(text));
    std::fflush(stderr);
    QWidget holder;
    CloseOnTerminationSignal(&holder);
    ReportModalWindows(&holder);
    CurrentDialogSeam()->messageBox(text, MsgBox::IconError);
    return 1;
}

int RunMainWindow(FormVexaState &state)
{
    if (EngineRefusesThisProcess())
        return RefuseToStart(EngineRefusalText());
    Services services;
    RegisterSubsystems(state, services);
    TFormVexa window(state, services);
    ConfiguredServer server;
    // Already during the start-up: a question it asks is closed as its Escape
    // would close it.
    CloseOnTerminationSignal(&window);
    ReportModalWindows(&window);
    TakeTestKeys(&window);
    HoldKeysOf(&window);
    const StartUpOutcome outcome = window.FormCreate(server, StartUpEnvironment::ForThisProcess());
    switch (outcome.kind) {
    case StartUpOutcome::End:
        return outcome.exitCode;
    case StartUpOutcome::LanguageEditor:
        // The editor shows instead of the main window; the program ends with
        // it, and a termination signal ends it at once.
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        return AnyWindowShows() ? QApplication::exec() : 0;
    case StartUpOutcome::Running:
        break;
    }
    window.show();
    StageLog(QStringLiteral("main window shown"));
    ReportWhenReady();
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    // Before anything else: the engine sets the application attributes it
    // needs. Qt WebEngine runs its helper processes from a program of its own,
    // so this process is always the route planner itself.
    CreateGlobalCEFApp();
    // The application object ends with the browser engine, after its pages
    // and profile, whichever way the process ends.
    HandApplicationToEngine(new VexaApplication(argc, argv));
    // Before the first browser view.
    RestoreRenderingEnvironment();
    ChoosePageRendering();
    StageLog(QStringLiteral("application made"));
    int exitCode = 0;
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Vexa"));
        QCoreApplication::setApplicationName(QStringLiteral("Vexa"));
        QtDialogSeam dialogs;
        DialogSeam *const previousDialogs = InstallDialogSeam(&dialogs);
        InstallInputStateFilter();

        FormVexaState state;
        Mutex = std::make_unique<platform::InstanceLock>(QString::fromLatin1(kInstanceMarkName));
        const bool markTaken = !Mutex->tryAcquire();
        state.PrevInst = PrevInstFor(markTaken, RawCommandLine(QCoreApplication::arguments()));

        if (!StopAfterInstanceDecision(state))
            exitCode = RunMainWindow(state);
        // The proxy this process set goes with it.
        if (!ProxyServer.isEmpty())
            SetProxy(QString());
        InstallDialogSeam(previousDialogs);
    }
    ShutDownBrowserEngine();
    return exitCode;
}
