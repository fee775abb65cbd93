// A start-up cut down to the server probe: with the configured bases it probes
// the server and, when no base answers, reports that and ends. Message boxes
// are written to standard output ("message <flags>: <text>") instead of shown.
// Prints "server: <base>" and exits with 3 when a base answered.

#include "FormVexaState.h"
#include "ServerConfig.h"

#include "Dialogs.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

class PrintedDialogs final : public DialogSeam
{
public:
    int messageBox(const QString &text, int flags) override
    {
        std::printf("message %d: %s\n", flags, qPrintable(text));
        std::fflush(stdout);
        return MsgBox::IdOk;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString existingFolder(const QString &, const QString &) override { return {}; }
    bool inputText(const QString &, const QString &, QString *) override { return false; }
    int execModal(QObject *, const QString &) override { return 0; }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PrintedDialogs dialogs;
    InstallDialogSeam(&dialogs);
    FormVexaState state;
    if (!ProbeServer(state, ConfiguredServerBases()))
        ReportNoServerAndEnd();
    std::printf("server: %s\n", qPrintable(state.lblInternetPagina.Caption));
    return 3;
}
