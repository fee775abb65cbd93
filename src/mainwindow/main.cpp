// The executable's entry: the browser engine's set-up, the instance decision
// and, in a second instance, the hand-over to the running one.

#include "DataFolder.h"
#include "FormVexaState.h"
#include "HandOver.h"
#include "ProgramStart.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "InstanceLock.h"
#include "OsWrappers.h"
#include "QtDialogSeam.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <memory>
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

} // namespace

int main(int argc, char **argv)
{
    // Before anything else: the engine sets the application attributes it
    // needs. Qt WebEngine runs its helper processes from a program of its own,
    // so this process is always the route planner itself.
    CreateGlobalCEFApp();
    {
        QApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Vexa"));
        QCoreApplication::setApplicationName(QStringLiteral("Vexa"));
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vexa"));
        QtDialogSeam dialogs;
        DialogSeam *const previousDialogs = InstallDialogSeam(&dialogs);

        FormVexaState state;
        Mutex = std::make_unique<platform::InstanceLock>(QString::fromLatin1(kInstanceMarkName));
        const bool markTaken = !Mutex->tryAcquire();
        state.PrevInst = PrevInstFor(markTaken, RawCommandLine(QCoreApplication::arguments()));

        if (!StopAfterInstanceDecision(state)) {
            const DataFolderDecision folder = DecideDataFolder(ProbeThisMachine(ExeName()));
            RemovableDevice = folder.RemovableDevice;
            PadDocCaption = folder.PadDocCaption;
            QDir().mkpath(PadDocCaption);
            if (state.PrevInst) {
                HandOverAndTell(CommandLineText(QCoreApplication::arguments()));
            } else {
                QTextStream(stdout) << "Vexa: the main window is not built yet; nothing more to do.\n";
            }
        }
        InstallDialogSeam(previousDialogs);
        DestroyGlobalCEFApp();
    }
    return 0;
}
